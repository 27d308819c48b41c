// The registry behind the module functions: one record per module the process
// can name, created on first use and never destroyed, so a module handle stays
// a valid, stable pointer for the life of the process (a freed module keeps
// its record and gets the same handle when it is loaded again).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/wintypes.h"

namespace platform::modules {

struct Export {
  std::string name;  // empty for an export by ordinal only
  WORD ordinal;
  FARPROC proc;
};

struct Module {
  // Kept first and zero, so code that probes a handle for an executable
  // image header finds none.
  uint32_t zero = 0;
  enum class Kind { Program, System, File } kind = Kind::System;
  std::string name;       // canonical file name, GBK
  std::string upperName;  // for matching
  std::string path;       // Windows form, GBK
  std::string hostPath;   // File: the Linux path it was read from
  bool datafile = false;  // File loaded with LOAD_LIBRARY_AS_DATAFILE
  bool preloaded = false; // System: present from the start, never unloaded
  bool pinned = false;
  DWORD refs = 0;         // 0: not loaded
  uint64_t loadSeq = 0;   // load order, for enumeration
  std::vector<Export> exports;
  std::unordered_map<std::string, size_t> byName;
  std::vector<std::pair<const BYTE*, size_t>> programBlobs;
  std::vector<BYTE> fileData;
  std::shared_ptr<const void> resourceIndex;

  bool Loaded() const { return kind == Kind::Program || preloaded || refs > 0; }
};

struct Registry {
  std::mutex lock;
  std::vector<Module*> modules;  // every record ever made, in creation order
  Module* program = nullptr;
  uint64_t nextSeq = 1;
};

// The process-wide registry, with the program and the system modules.
Registry& Get();

// The record behind a handle (the low bit marks a data-file load), or null.
// Caller holds the registry lock.
Module* FromHandle(Registry& r, HMODULE h);
HMODULE HandleOf(const Module* m);

// Module name as a caller spelt it -> the record it names, loaded or not.
// Caller holds the registry lock.
Module* FindByName(Registry& r, const std::string& gbkName);

}  // namespace platform::modules
