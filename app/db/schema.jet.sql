-- The customer database: every table, the indexes the look-ups rely on,
-- the settings rows and the initial account and lookup rows. The build runs
-- it into the template database that a fresh installation copies. The SMS
-- speed row is left out: start-up inserts it when it is missing.
--
-- Columns that later versions added stand where the upgrade puts them (at
-- the end of their table), so an upgraded database and a fresh one agree.

create table list(ID COUNTER PRIMARY KEY, 客户编号 TEXT(50), 先生姓名 TEXT(50), 小姐姓名 TEXT(50),
  门市 TEXT(50), 化妆师 TEXT(50), 礼服师 TEXT(50), 摄影师 TEXT(50), 看样师 TEXT(50), 数码修片师 TEXT(50),
  客户经理 TEXT(50), 取件师 TEXT(50), 小姐生日 TEXT(20), 先生生日 TEXT(20), 小姐电话 TEXT(100),
  先生电话 TEXT(100), 咨询日期 TEXT(20), 拍摄日期 TEXT(20), 看样日期 TEXT(20), 宝宝姓名 TEXT(50),
  套系 TEXT(100), 套系内容 Memo, 套系金额 LONG DEFAULT 0, 订金 LONG DEFAULT 0, 佳期 TEXT(20),
  家庭地址 TEXT(255), 后期内容 Memo, 一点五次 LONG DEFAULT 0, 二次 LONG DEFAULT 0, 三次 LONG DEFAULT 0,
  后期经额 LONG DEFAULT 0, 前后期总额 LONG DEFAULT 0, 备注 Memo, 卡号 TEXT(50), 推荐人卡号 TEXT(50),
  卡名称 TEXT(50), 看版师 TEXT(50), 试装师 TEXT(50), 服装 Memo, 送婚期服装否 TEXT(20), 婚期服装 TEXT(255),
  其它服务 Memo, 外景地 TEXT(100), 看版日期 TEXT(20), 试装日期 TEXT(20), 取件日期 TEXT(20),
  客户满意度 TEXT(20), 不满意原因 TEXT(255), 客户来源 Memo, 新娘装 TEXT(20), 宝宝性别 TEXT(20),
  宝宝生日 TEXT(20), _QQ TEXT(50), _QQ1 TEXT(50), _MSN TEXT(100), _MSN1 TEXT(100), 接收短信 TEXT(20),
  照片情况 LONG DEFAULT 0, 照片状态 TEXT(20), 件总数 LONG DEFAULT 0, 到件数量 LONG DEFAULT 0,
  取件数量 LONG DEFAULT 0, 拍摄否 TEXT(20) DEFAULT '否',
  先生生日类型 TEXT(4), 小姐生日类型 TEXT(4), 宝宝生日类型 TEXT(4));
create index list_客户编号 on list(客户编号);
create index list_卡号 on list(卡号);
create index list_推荐人卡号 on list(推荐人卡号);
create index list_先生姓名 on list(先生姓名);
create index list_小姐姓名 on list(小姐姓名);
create index list_咨询日期 on list(咨询日期);
create index list_拍摄日期 on list(拍摄日期);
create index list_看样日期 on list(看样日期);
create index list_看版日期 on list(看版日期);
create index list_试装日期 on list(试装日期);
create index list_取件日期 on list(取件日期);
create index list_佳期 on list(佳期);

create table 会员卡(ID COUNTER PRIMARY KEY, 先生姓名 TEXT(50), 小姐姓名 TEXT(50), 先生电话 TEXT(100),
  小姐电话 TEXT(100), 卡名 TEXT(50), 卡号 TEXT(50), 编号 TEXT(50), 积分 LONG DEFAULT 0,
  总积分 LONG DEFAULT 0, 介绍对数 LONG DEFAULT 0, 手动加减 LONG DEFAULT 0, 已回馈积分 LONG DEFAULT 0,
  最高消费 LONG DEFAULT 0, 待升级 LONG DEFAULT 0, 发卡日期 TEXT(20) DEFAULT Format(Date(),'yyyy-mm-dd'),
  重消费日期 TEXT(20));
create index 会员卡_卡号 on 会员卡(卡号);
create index 会员卡_编号 on 会员卡(编号);
create index 会员卡_卡名 on 会员卡(卡名);
create index 会员卡_发卡日期 on 会员卡(发卡日期);

create table 会员卡积分详情(ID COUNTER PRIMARY KEY, 所属会员卡 TEXT(50), 积分类型 LONG DEFAULT 0,
  积分时间 TEXT(30), 积分理由 TEXT(255), 增加积分 LONG DEFAULT 0, 操作员 TEXT(50));
create index 会员卡积分详情_所属会员卡 on 会员卡积分详情(所属会员卡);

create table 升级需求(ID COUNTER PRIMARY KEY, 卡名 TEXT(50), 累计积分 LONG DEFAULT 0,
  介绍对数 LONG DEFAULT 0, 一次消费大于 LONG DEFAULT 0);

create table 回馈记录(ID COUNTER PRIMARY KEY, 卡号 TEXT(50), 回馈时间 TEXT(30), 回馈方式 TEXT(50),
  返现 LONG DEFAULT 0, 返物品 TEXT(255), 回馈积分 LONG DEFAULT 0, 经手人 TEXT(50), 备注 Memo);
create index 回馈记录_卡号 on 回馈记录(卡号);

create table 电话回访(ID COUNTER PRIMARY KEY, 客户id LONG, 先生姓名 TEXT(50), 小姐姓名 TEXT(50),
  回访工作员 TEXT(50), 回访内容 Memo, 客户意见 Memo, 回访时间 TEXT(30), 备注 Memo);
create index 电话回访_客户id on 电话回访(客户id);
create index 电话回访_回访时间 on 电话回访(回访时间);

create table 已到产品(ID COUNTER PRIMARY KEY, 产品 TEXT(100), 到件日期 TEXT(20), 产品状态 TEXT(20),
  先生姓名 TEXT(50), 小姐姓名 TEXT(50), 客户资料ID LONG);
create index 已到产品_客户资料ID on 已到产品(客户资料ID);
create index 已到产品_到件日期 on 已到产品(到件日期);

create table 短信发送队列(ID COUNTER PRIMARY KEY, 先生 TEXT(50), 小姐 TEXT(50), 号码 Memo,
  内容 Memo, 时间 DATETIME DEFAULT now(), 已失败 LONG DEFAULT 0);
create index 短信发送队列_已失败 on 短信发送队列(已失败);

create table 准顾客(ID COUNTER PRIMARY KEY,先生姓名 string(20),小姐姓名 string(20),先生手机 string(30),小姐手机 string(30));

create table 短信模版(ID COUNTER PRIMARY KEY, 名称 TEXT(50), 内容 TEXT(255));

create table admin(ID COUNTER PRIMARY KEY, [user] TEXT(50), pass TEXT(50), 权限 LONG DEFAULT 0);
create index admin_user on admin([user]);

create table dbset(ID COUNTER PRIMARY KEY, 变量名 TEXT(50), 值 TEXT(255));
create index dbset_变量名 on dbset(变量名);

create table 外景地(ID COUNTER PRIMARY KEY, 景点 TEXT(100));

create table 服装类别(ID COUNTER PRIMARY KEY, 名称 TEXT(50));
create table 服装区域(ID COUNTER PRIMARY KEY, 名称 TEXT(50), 所属类别 LONG);
create index 服装区域_所属类别 on 服装区域(所属类别);
create table 服装(ID COUNTER PRIMARY KEY, 编号 TEXT(50), 服式 LONG DEFAULT 0, 所属区域 LONG);
create index 服装_所属区域 on 服装(所属区域);

create table 套系(ID COUNTER PRIMARY KEY, 名字 TEXT(100));
create table 套系内容(ID COUNTER PRIMARY KEY, 名称 TEXT(50), 数量 TEXT(20), 所属套系 LONG);
create index 套系内容_所属套系 on 套系内容(所属套系);

create table 产品类型(ID COUNTER PRIMARY KEY, 名称 TEXT(50));
create table 产品(ID COUNTER PRIMARY KEY, 名称 TEXT(100), 所属类型 LONG);
create index 产品_所属类型 on 产品(所属类型);

create table 门市(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 化妆师(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 礼服师(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 摄影师(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 看样师(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 看版师(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 数码修片师(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 客户经理(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 取件师(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 试装师(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 客户来源(ID COUNTER PRIMARY KEY, 名字 TEXT(50));
create table 其它服务(ID COUNTER PRIMARY KEY, 名字 TEXT(50));

-- The indexes the reminders, searches and statistics filter by: the photo
-- status, and for each date the rows whose text is not a whole date
-- ('yyyy-mm-dd'); date conditions find the others through the date's own
-- index. The upgrade makes the same ones (db_schema.cpp).
create index list_照片情况 on list(照片情况);
create index list_咨询日期_其它 on list(咨询日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 咨询日期);
create index list_拍摄日期_其它 on list(拍摄日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 拍摄日期);
create index list_看样日期_其它 on list(看样日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 看样日期);
create index list_看版日期_其它 on list(看版日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 看版日期);
create index list_取件日期_其它 on list(取件日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 取件日期);
create index 已到产品_到件日期_其它 on 已到产品(到件日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 到件日期);
-- The reminders' counts find their rows through these, never reading the
-- whole table: the open work by its photo status, the pick-ups waiting (all
-- arrived, not all taken), and birthdays and anniversaries by the month and
-- day that end their dates ('-mm-dd').
create index list_照片情况_日期 on list(照片情况, 拍摄日期, 看样日期, 看版日期);
create index list_取件日期_待取 on list(取件日期, 到件数量, 件总数, 取件数量) where 到件数量=件总数 and 取件数量<件总数;
create index list_先生生日_月日 on list(substr(先生生日, -6));
create index list_小姐生日_月日 on list(substr(小姐生日, -6));
create index list_宝宝生日_月日 on list(substr(宝宝生日, -6));
create index list_佳期_月日 on list(substr(佳期, -6));
-- The statistics pages count a year of records by their order date, their
-- sources and their staff: this index holds all of it, so a year is read
-- from its few pages instead of every record's own.
create index list_咨询日期_统计 on list(咨询日期, 客户来源, 门市, 化妆师, 礼服师, 摄影师, 看样师, 数码修片师, 客户经理, 取件师, 看版师, 试装师);
-- The card page's quick-query counts: the cards due for an upgrade and the
-- cards with points by their own small indexes, the re-shoot count by its
-- two dates (and their odd texts), never the whole table.
create index 会员卡_待升级 on 会员卡(卡名, 待升级) where 待升级<>0;
create index 会员卡_积分 on 会员卡(卡名, 积分) where 积分>0;
create index 会员卡_重消费日期 on 会员卡(重消费日期, 发卡日期);
create index 会员卡_重消费日期_其它 on 会员卡(重消费日期, 发卡日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 重消费日期);
create index 会员卡_发卡日期_其它 on 会员卡(发卡日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 发卡日期);

insert into dbset (变量名,值) values ('版本','7.0.2.2');
insert into dbset (变量名,值) values ('打印小票','0');
insert into dbset (变量名,值) values ('打印凭证','0');
insert into dbset (变量名,值) values ('打印订单','0');
insert into dbset (变量名,值) values ('给推荐人短信','0');
insert into dbset (变量名,值) values ('重新计算积分','0');
insert into dbset (变量名,值) values ('需要重算升级','0');
insert into dbset (变量名,值) values ('比率','100');

insert into admin ([user],pass,权限) values ('admin','ptkq5140',31);

-- Card levels, highest first; every threshold above zero, so a card is never
-- due for a level it has not earned.
insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('钻石卡',2000,20,50000);
insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('金卡',1000,10,20000);
insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('银卡',500,5,10000);

insert into 客户来源 (名字) values ('朋友介绍');
insert into 客户来源 (名字) values ('老客户介绍');
insert into 客户来源 (名字) values ('网络');
insert into 客户来源 (名字) values ('报纸杂志');
insert into 客户来源 (名字) values ('婚纱展会');
insert into 客户来源 (名字) values ('路过');

insert into 其它服务 (名字) values ('婚礼摄像');
insert into 其它服务 (名字) values ('婚车');
insert into 其它服务 (名字) values ('新娘跟妆');
insert into 其它服务 (名字) values ('婚礼主持');
