// The data-access objects over a real encrypted file: creation and opening
// with the password, the cursor's writes, filter/sort/find/bookmarks,
// clones, persistence, commands, schema listings and compaction.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/data/ado.h"
#include "platform/data/tests/test_support.h"

namespace platform::data::test {
namespace {

// The default password holds a single quote, so the creations, openings and compaction that use it
// also prove that such a password gets through unharmed. Here it stands between double quotes,
// which is why the single quote needs no doubling; a password with a double quote would end the
// value early.
std::string Conn(const std::string& file, const char* password = "pw'1") {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Jet OLEDB:Database Password=\"" + password + "\"";
}

// Gives each test its own file with three people whose counters follow the order of the inserts: 1
// carol, 2 alice, 3 bob. Bob has neither born nor ok, which the null checks rely on. The tests'
// row counts and IDs start from these rows, so another insert here shifts them. Members are
// destroyed in reverse order, so conn_ is released before dir_ goes.
class Ado : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    file_ = dir_.File("t.mdb");
    // The catalog has to create the file first: opening a connection on a missing file throws
    // rather than creating one.
    _CatalogPtr cat("ADOX.Catalog");
    ASSERT_TRUE(cat);
    cat->Create(_bstr_t(Conn(file_).c_str()));
    conn_.CreateInstance("ADODB.Connection");
    conn_->Open(_bstr_t(Conn(file_).c_str()), "", "", adConnectUnspecified);
    Exec("CREATE TABLE people (ID COUNTER PRIMARY KEY, name TEXT(10), age LONG, born DATETIME, ok YESNO)");
    Exec("INSERT INTO people (name, age, born, ok) VALUES ('carol', 30, #2001-02-03#, true)");
    Exec("INSERT INTO people (name, age, born, ok) VALUES ('alice', 40, #1990-05-06#, false)");
    Exec("INSERT INTO people (name, age) VALUES ('bob', 20)");
  }
  void Exec(const char* sql) { conn_->Execute(sql, nullptr, adExecuteNoRecords); }
  // Each call runs its own query, so tests open a second recordset to see what the first one
  // really wrote, not what its cursor holds. The optimistic lock lets the cursor write; pass
  // adLockReadOnly to have writes refused.
  _RecordsetPtr OpenRs(const char* sql, LockTypeEnum lock = adLockOptimistic) {
    _RecordsetPtr rs("ADODB.Recordset");
    rs->PutCursorLocation(adUseClient);
    rs->Open(sql, _variant_t(static_cast<IDispatch*>(conn_.GetInterfacePtr())), adOpenStatic, lock, adCmdUnknown);
    return rs;
  }
  // Null is answered before the conversion to text, so that a null column can't be mistaken for an
  // empty one.
  static std::string Text(_RecordsetPtr& rs, const char* col) {
    _variant_t v = rs->GetFields()->GetItem(col)->GetValue();
    if (v.vt == VT_NULL) return "<null>";
    return static_cast<const char*>(_bstr_t(v));
  }

  TempDir dir_;
  std::string file_;
  _ConnectionPtr conn_;
};

TEST_F(Ado, ClassesAnswerToTheirIdentifiers) {
  for (const char* id : {"ADODB.Connection", "ADODB.Recordset", "ADODB.Command", "ADOX.Catalog", "JRO.JetEngine"}) {
    CLSID clsid;
    std::u16string w(id, id + std::strlen(id));
    EXPECT_EQ(CLSIDFromProgID(w.c_str(), &clsid), S_OK) << id;
  }
  _ConnectionPtr c(CLSID_ADOConnection);
  EXPECT_TRUE(c);
  EXPECT_EQ(c->GetState(), adStateClosed);
}

TEST_F(Ado, WrongPasswordOrProviderFailsToOpen) {
  _ConnectionPtr c("ADODB.Connection");
  // FAIL leaves the test when the open succeeds; otherwise the error's kind is read in the
  // handler, before another call can replace it.
  try {
    c->Open(_bstr_t(Conn(file_, "nope").c_str()), "", "", 0);
    FAIL() << "opened with a wrong password";
  } catch (const _com_error& e) {
    EXPECT_EQ(AdoLastError().kind, DbErrorKind::WrongPassword);
    EXPECT_EQ(c->GetState(), adStateClosed);
  }
  EXPECT_THROW(c->Open("Provider=Other;Data Source=x", "", "", 0), _com_error);
  EXPECT_THROW(c->Open(_bstr_t(Conn(dir_.File("missing.mdb")).c_str()), "", "", 0), _com_error);
}

TEST_F(Ado, AddNewStandsOnTheNewRowWithItsCounter) {
  // Counters start at 1, so ID = -1 matches nothing: the recordset has the table's columns but no
  // row, and stands at both ends at once.
  _RecordsetPtr rs = OpenRs("select top 1 * from people where ID = -1");
  EXPECT_TRUE(rs->GetadoEOF() && rs->GetBOF());
  rs->AddNew();
  rs->GetFields()->GetItem("name")->PutValue("dave");
  rs->Update();
  EXPECT_FALSE(rs->GetadoEOF());
  // The fixture used counters 1 to 3. The new one is readable right after Update, without a
  // requery, and the row counts in this recordset although it doesn't meet ID = -1.
  EXPECT_EQ(static_cast<long>(rs->GetFields()->GetItem("ID")->GetValue()), 4);
  EXPECT_EQ(rs->GetRecordCount(), 1);
  // A refused value leaves the cursor able to go on; the row stays unwritten.
  rs->AddNew();
  // The text has 13 characters and the column takes 10; the refusal comes when the value is set,
  // not at Update.
  EXPECT_THROW(rs->GetFields()->GetItem("name")->PutValue("much too long"), _com_error);
  EXPECT_EQ(AdoLastError().kind, DbErrorKind::TextTooLong);
  rs->CancelUpdate();
  _RecordsetPtr all = OpenRs("select * from people");
  EXPECT_EQ(all->GetRecordCount(), 4);
}

TEST_F(Ado, EditDeleteAndReadOnlyLocks) {
  _RecordsetPtr rs = OpenRs("select * from people order by ID");
  rs->GetFields()->GetItem("age")->PutValue(31);
  EXPECT_EQ(rs->GetEditMode(), adEditInProgress);
  rs->MoveNext();  // moving writes the pending change
  // Deletes alice, the second row. The cursor stays on the deleted row, whose fields can't be
  // read, until MoveNext takes it to bob.
  rs->Delete(adAffectCurrent);
  EXPECT_THROW(rs->GetFields()->GetItem("name")->GetValue(), _com_error);
  rs->MoveNext();
  EXPECT_EQ(Text(rs, "name"), "bob");
  _RecordsetPtr check = OpenRs("select * from people order by ID");
  EXPECT_EQ(check->GetRecordCount(), 2);
  EXPECT_EQ(static_cast<long>(check->GetFields()->GetItem("age")->GetValue()), 31);
  _RecordsetPtr ro = OpenRs("select * from people", adLockReadOnly);
  EXPECT_THROW(ro->AddNew(), _com_error);
  // A count has no table row behind it, so AddNew is refused even under the optimistic lock.
  _RecordsetPtr joined = OpenRs("select count(*) as n from people");
  EXPECT_EQ(static_cast<long>(joined->GetFields()->GetItem("n")->GetValue()), 2);
  EXPECT_THROW(joined->AddNew(), _com_error);
}

TEST_F(Ado, FilterSortFindBookmarkAndClone) {
  _RecordsetPtr rs = OpenRs("select * from people");
  rs->PutSort("name DESC");
  EXPECT_EQ(Text(rs, "name"), "carol");
  // Both halves are needed: age leaves carol (30) and alice (40), and of these only carol has an
  // o; bob has one too but is 20.
  rs->PutFilter(_variant_t("age >= 30 AND name LIKE '*o*'"));
  EXPECT_EQ(rs->GetRecordCount(), 1);
  EXPECT_EQ(Text(rs, "name"), "carol");
  rs->PutFilter(_variant_t(static_cast<int>(adFilterNone)));
  EXPECT_EQ(rs->GetRecordCount(), 3);
  rs->MoveFirst();
  // Find searches onward from the current row, hence the MoveFirst before it. It matches without
  // case, and alice comes last in the descending order.
  rs->Find("name = 'ALICE'", 0, adSearchForward);
  ASSERT_FALSE(rs->GetadoEOF());
  // Taken before the next search, which runs off the end and loses the position.
  _variant_t mark = rs->GetBookmark();
  rs->Find("name = 'nobody'", 0, adSearchForward);
  EXPECT_TRUE(rs->GetadoEOF());
  rs->PutBookmark(mark);
  EXPECT_EQ(Text(rs, "name"), "alice");
  // The clone has a position of its own: it starts on its first row while rs stays on alice.
  _RecordsetPtr clone = rs->Clone(adLockUnspecified);
  EXPECT_EQ(clone->GetRecordCount(), 3);
  EXPECT_EQ(Text(clone, "name"), "carol");
  rs->MoveFirst();
  // Two of the three rows are read from the current one on, with | between columns and ; between
  // rows. The cursor moves past them to the third row, so it is not yet at the end.
  _bstr_t text = rs->GetString(adClipString, 2, "|", ";", "-");
  EXPECT_EQ(std::string(static_cast<const char*>(text)).substr(0, 8), "1|carol|");
  EXPECT_TRUE(rs->GetadoEOF() == VARIANT_FALSE);
  EXPECT_THROW(rs->PutFilter(_variant_t("nosuch = 1")), _com_error);
}

TEST_F(Ado, SavedRecordsetReopensFromItsFile) {
  _RecordsetPtr rs = OpenRs("select * from people order by ID");
  std::string xml = dir_.File("rows.xml");
  rs->Save(_variant_t(xml.c_str()), adPersistXML);
  EXPECT_THROW(rs->Save(_variant_t(xml.c_str()), adPersistXML), _com_error);  // never overwrites
  _RecordsetPtr back("ADODB.Recordset");
  // The source is the saved file and the provider string takes the connection's place, so these
  // rows don't come from conn_.
  back->Open(_variant_t(xml.c_str()), _variant_t("Provider=MSPersist;"), adOpenForwardOnly, adLockOptimistic,
             adCmdFile);
  ASSERT_EQ(back->GetRecordCount(), 3);
  EXPECT_EQ(Text(back, "name"), "carol");
  EXPECT_EQ(Text(back, "NaMe"), "carol");  // names match without case here too
  EXPECT_THROW(back->GetFields()->GetItem("nam"), _com_error);
  // Types survive the file: the date comes back as a date, not as text, and bob's missing one as
  // null.
  _variant_t born = back->GetFields()->GetItem("born")->GetValue();
  EXPECT_EQ(born.vt, VT_DATE);
  back->MoveLast();
  EXPECT_EQ(Text(back, "born"), "<null>");
  EXPECT_EQ(back->GetFields()->GetItem("ok")->GetType(), adBoolean);
}

TEST_F(Ado, CommandFillsMarkersWithQuotedValues) {
  _CommandPtr cmd("ADODB.Command");
  cmd->PutRefActiveConnection(conn_);
  cmd->PutCommandText("INSERT INTO people (name, age) VALUES (?, ?)");
  cmd->PutCommandType(adCmdText);
  // Markers are filled in the order of the appends: the first ? takes the name, the second the
  // age.
  cmd->GetParameters()->Append(cmd->CreateParameter("n", adVarWChar, adParamInput, 10, "o'neil"));
  cmd->GetParameters()->Append(cmd->CreateParameter("a", adInteger, adParamInput, 4, 7));
  _variant_t affected;
  cmd->Execute(&affected, nullptr, adExecuteNoRecords);
  EXPECT_EQ(affected.lVal, 1);
  _RecordsetPtr rs = OpenRs("select * from people where name = 'o''neil'");
  ASSERT_EQ(rs->GetRecordCount(), 1);
  EXPECT_EQ(static_cast<long>(rs->GetFields()->GetItem("age")->GetValue()), 7);
  _CommandPtr empty("ADODB.Command");
  empty->PutRefActiveConnection(conn_);
  // This command has a connection but no text, so there is nothing to run.
  EXPECT_THROW(empty->Execute(nullptr, nullptr, adCmdStoredProc), _com_error);
}

TEST_F(Ado, SchemaListsTablesAndColumns) {
  _RecordsetPtr t = conn_->OpenSchema(adSchemaTables);
  EXPECT_EQ(t->GetRecordCount(), 1);
  EXPECT_EQ(Text(t, "TABLE_NAME"), "people");
  _RecordsetPtr c = conn_->OpenSchema(adSchemaColumns);
  // The five columns of people: ID, name, age, born and ok.
  EXPECT_EQ(c->GetRecordCount(), 5);
  c->Find("COLUMN_NAME = 'name'", 0, adSearchForward);
  EXPECT_EQ(static_cast<long>(c->GetFields()->GetItem("CHARACTER_MAXIMUM_LENGTH")->GetValue()), 10);
}

TEST_F(Ado, CompactionRefusedWhileOpenThenKeepsDataAndPassword) {
  IJetEnginePtr engine("JRO.JetEngine");
  std::string target = dir_.File("c.mdb");
  // conn_ still has the source open, so compaction is refused and must leave no target behind; it
  // succeeds once conn_ is closed.
  EXPECT_THROW(engine->CompactDatabase(_bstr_t(Conn(file_).c_str()), _bstr_t(Conn(target).c_str())), _com_error);
  EXPECT_FALSE(std::filesystem::exists(target));
  conn_->Close();
  engine->CompactDatabase(_bstr_t(Conn(file_).c_str()), _bstr_t(Conn(target).c_str()));
  _ConnectionPtr c("ADODB.Connection");
  EXPECT_THROW(c->Open(_bstr_t(Conn(target, "").c_str()), "", "", 0), _com_error);
  c->Open(_bstr_t(Conn(target).c_str()), "", "", 0);
  _RecordsetPtr rs = c->Execute("select count(*) as n from people", nullptr, adCmdText);
  EXPECT_EQ(static_cast<long>(rs->GetFields()->GetItem("n")->GetValue()), 3);
}

TEST_F(Ado, ClosingTheConnectionClosesItsRecordsets) {
  _RecordsetPtr rs = OpenRs("select * from people");
  conn_->Close();
  EXPECT_EQ(rs->GetState(), adStateClosed);
  EXPECT_THROW(rs->MoveNext(), _com_error);
}

// ---- transactions ----

long Count(_ConnectionPtr& c) {
  // Reads through the connection it is given, so the result includes that connection's own
  // uncommitted rows but not another's.
  _RecordsetPtr rs = c->Execute("select count(*) as n from people", nullptr, adCmdText);
  return static_cast<long>(rs->GetFields()->GetItem("n")->GetValue());
}

TEST_F(Ado, TransactionsNestAndEndInnermostFirst) {
  // Each row: what a level does to its own insert, and the people left.
  struct Case {
    const char* name;
    bool keepInner, keepOuter;
    long people;
  };
  // Three people from the fixture plus each insert that lasts. An inner commit lasts only if the
  // outer level commits too, so "inner kept, outer undone" ends at 3, not 4.
  const Case cases[] = {
      {"both kept", true, true, 5},
      {"inner undone, outer kept", false, true, 4},
      {"inner kept, outer undone", true, false, 3},
      {"both undone", false, false, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(conn_->BeginTrans(), 1) << c.name;
    Exec("INSERT INTO people (name) VALUES ('outer')");
    EXPECT_EQ(conn_->BeginTrans(), 2) << c.name;
    Exec("INSERT INTO people (name) VALUES ('inner')");
    // Reads on the connection see the open transaction's writes.
    EXPECT_EQ(Count(conn_), 5) << c.name;
    // Ends level 2; the next line then ends level 1.
    if (c.keepInner) conn_->CommitTrans(); else conn_->RollbackTrans();
    if (c.keepOuter) conn_->CommitTrans(); else conn_->RollbackTrans();
    EXPECT_EQ(Count(conn_), c.people) << c.name;
    // Runs with no transaction open, so it lasts and the next case starts from three people again.
    Exec("DELETE FROM people WHERE name IN ('outer', 'inner')");
  }
}

TEST_F(Ado, EndingWithoutTransactionFailsAndClosingUndoesOne) {
  EXPECT_THROW(conn_->CommitTrans(), _com_error);
  EXPECT_EQ(AdoLastError().code, kDbErrNoTransaction);
  EXPECT_THROW(conn_->RollbackTrans(), _com_error);
  // Another connection sees nothing of an open transaction, and nothing
  // stays of it once its connection closed.
  _ConnectionPtr other("ADODB.Connection");
  other->Open(_bstr_t(Conn(file_).c_str()), "", "", 0);
  EXPECT_EQ(conn_->BeginTrans(), 1);
  Exec("INSERT INTO people (name) VALUES ('gone')");
  EXPECT_EQ(Count(other), 3);
  // Closes with the transaction still open, which undoes the insert: the other connection counts 3
  // before and after.
  conn_->Close();
  EXPECT_EQ(Count(other), 3);
  _ConnectionPtr closed("ADODB.Connection");
  EXPECT_THROW(closed->BeginTrans(), _com_error);
}

}  // namespace
}  // namespace platform::data::test
