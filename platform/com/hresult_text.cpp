/*
 * Maps a result code to a fixed message through a single switch. The answers are string literals,
 * so callers neither free them nor need a lock.
 */
#include "platform/com/hresult.h"

namespace platform::com {

// The system's texts for the codes the program can meet, as the pinned
// Chinese system words them.
const char* HResultMessage(HRESULT hr) {
  // The cast matters because HRESULT is signed while labels such as 0x80004001 exceed its positive
  // range. A code held as -2147467263 becomes 0x80004001 and matches.
  switch (static_cast<DWORD>(hr)) {
    case 0x00000000: return "操作成功完成。";
    case 0x80004001: return "没有实现";
    case 0x80004002: return "不支持此接口";
    case 0x80004003: return "无效指针";
    case 0x80004004: return "操作已中止";
    case 0x80004005: return "未指定的错误";
    case 0x8000FFFF: return "灾难性故障";
    case 0x8000000A: return "完成此操作所需的数据还不可用。";
    case 0x80070002: return "系统找不到指定的文件。";
    case 0x80070003: return "系统找不到指定的路径。";
    case 0x80070005: return "拒绝访问。";
    case 0x80070006: return "句柄无效。";
    case 0x8007000E: return "内存资源不足，无法处理此命令。";
    case 0x80070057: return "参数不正确。";
    case 0x80020003: return "找不到成员。";
    case 0x80020004: return "找不到参数。";
    case 0x80020005: return "类型不匹配。";
    case 0x80020006: return "未知名称。";
    case 0x80020008: return "变量类型错误。";
    case 0x80020009: return "发生意外。";
    case 0x8002000A: return "溢出。";
    case 0x8002000B: return "无效索引。";
    case 0x8002000D: return "内存已锁定。";
    case 0x8002000E: return "参数个数无效。";
    case 0x8002000F: return "参数是必选项。";
    case 0x80020012: return "被零除。";
    case 0x80040110: return "类不支持聚合(或类对象是远程的)";
    case 0x80040111: return "ClassFactory 无法提供请求的类";
    case 0x80040154: return "没有注册类别";
    case 0x800401F0: return "尚未调用 CoInitialize。";
    case 0x800401F3: return "无效的类字符串";
    case 0x80010106: return "在设置线程模式后，不能对其加以更改。";
    // The %1 placeholder is returned as it stands; nothing here puts a name in its place.
    case 0x80030002: return "%1 无法找到。";
    case 0x80030008: return "没有足够的内存来完成此操作。";
    case 0x80030009: return "无效指针错误。";
    case 0x80030019: return "在查找操作中出错。";
    case 0x80030057: return "参数无效错误。";
    // Codes outside the table, S_FALSE among them, give an empty string rather than null, so the
    // result can be used as text without a null check.
    default: return "";
  }
}

}  // namespace platform::com
