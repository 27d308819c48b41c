// The SQL translator: every statement the application issues and the
// customer database's schema, damaged as text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mutation/mutation.h"
#include "platform/data/jetsql.h"

namespace {

using mutation::Bytes;

std::string Repeat(const char* text, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += text;
  return r;
}

// The fixture's lines, their %s/%d placeholders filled with a plain value.
std::vector<Bytes> Statements() {
  std::vector<Bytes> out;
  for (const char* file : {"platform/data/tests/jet_statements.txt", "platform/data/tests/jet_schema.sql"}) {
    std::ifstream in(mutation::SourcePath(file));
    std::string line;
    while (std::getline(in, line)) {
      // Only a dash pair at the very start marks a comment line: rfind with position 0 looks
      // nowhere else, so dashes further along do not drop a statement.
      if (line.empty() || line.rfind("--", 0) == 0) continue;
      // Keeps the text before the first tab. Without a tab, find gives npos and substr keeps the
      // whole line.
      line = line.substr(0, line.find('\t'));
      // Each pass turns two characters into one that is not a percent sign, so the loop ends: "id
      // = %d" becomes "id = 7" and '%s' becomes 'x'. A percent sign that ends the line stops the
      // loop and stays.
      for (size_t at; (at = line.find('%')) != std::string::npos && at + 1 < line.size();)
        line.replace(at, 2, line[at + 1] == 'd' || line[at + 1] == 'u' ? "7" : "x");
      out.push_back(mutation::FromText(line));
    }
  }
  return out;
}

TEST(Mutation, SqlTranslator) {
  mutation::Target t;
  t.name = "SQL translator";
  t.fixed = {
      mutation::FromText("select " + Repeat("(", 10000) + "1" + Repeat(")", 10000) + " from t"),
      mutation::FromText("select " + Repeat("iif(a, ", 5000) + "1" + Repeat(", 2)", 5000) + " from t"),
      mutation::FromText(Repeat("select ", 10000) + "1"),
      mutation::FromText("select 1" + Repeat(" + 1", 20000) + " & a from t"),
  };
  t.seeds = Statements();
  // A fixture that fails to open simply yields no lines, so this check is what notices a run left
  // with too few seeds.
  ASSERT_GT(t.seeds.size(), 100u);
  static const std::vector<std::string> kWords = {
      "(", ")", "iif(a, ", ", 2)", "select ", " from t ", " where ", " union ", " & ", " + ", " - ", " * ",
      " / ", " \\ ", " ^ ", " mod ", "#2024-1-31#", "#", "'x'", "'", "\"y\"", "[n]", "[", "t!c", ",",
      " and ", " not ", " top 5 ", " distinct ", " inner join u on t.a = u.a ", " group by a ",
      " order by a desc ", "left(", "mid(", "dateadd('d', 1, ", "isnull(", "nz(", "true", "count(*)", ";",
      " in (select a from u) ", " between 1 and 2 ", " like '%a%' ", "create table x (", "TEXT(300)",
      " COUNTER ", " default ", "alter table list add ", " set ", "update list, t ", "delete t.* from t "};
  t.mutate = [seeds = t.seeds](mutation::Random& r) { return mutation::MutateText(seeds, kWords, r); };
  t.feed = [](const Bytes& b) {
    // The length comes from the buffer, so a zero byte inside the input does not end the
    // statement.
    std::string_view sql(reinterpret_cast<const char*>(b.data()), b.size());
    platform::data::TranslateOptions rowid;
    rowid.appendRowid = true;
    platform::data::TranslateJetSql(sql);
    platform::data::TranslateJetSql(sql, rowid);
  };
  t.mutants = 3000;
  t.seed = 0x51;
  mutation::Run(t);
}

}  // namespace
