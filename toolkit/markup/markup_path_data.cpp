// The path-data language: the text form of a path geometry.
//
//   data     := fill-rule* move command*
//   command  := letter argument-groups     (M L H V C S Z, lower case relative)
//
// Separators (space, tab, line feed, carriage return) may stand between any
// two tokens; at most one comma may stand between two numbers of one
// command. Numbers have an optional sign, digits and an optional fraction,
// no exponent, and are accumulated in single precision. The fill rule
// ("F0" or "F1") is accepted and not used: figures fill with the alternate
// rule.
#include <cmath>

#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_path_geometry.h"
#include "toolkit/markup/markup_values.h"

namespace {

struct PathPoint {
  float x;
  float y;
};

// One parse of one text; Parse answers FALSE with the position of the
// error.
class PathDataReader {
 public:
  PathDataReader(LPCWSTR lpszText, int nLength) : m_p(lpszText), m_nLength(nLength) {}

  BOOL Parse();
  int GetErrorPosition() const { return m_nErrorPos; }
  const CKTMarkupPathBuilder& GetPath() const { return m_path; }

 private:
  static bool IsSeparator(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
  static bool IsNumberStart(WCHAR c) { return c == u'+' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9'); }

  WCHAR Peek() const { return m_nPos < m_nLength ? m_p[m_nPos] : 0; }
  bool AtEnd() const { return m_nPos >= m_nLength; }
  void SkipSeparators() {
    while (!AtEnd() && IsSeparator(m_p[m_nPos])) ++m_nPos;
  }
  BOOL Fail(int nPos) {
    m_nErrorPos = nPos;
    return FALSE;
  }

  BOOL ReadNumber(float* pValue);
  // The next number of the same group: separators and at most one comma
  // before it.
  BOOL ReadNextNumber(float* pValue);
  BOOL ReadPoint(PathPoint* pPoint, bool bFirstOfGroup, const PathPoint& origin);
  // After a group: whether another group follows (a comma commits to one).
  BOOL MoreGroups(bool* pMore);
  BOOL ParseCommand(WCHAR chCommand);
  void OpenFigure();

  LPCWSTR m_p;
  int m_nLength;
  int m_nPos = 0;
  int m_nErrorPos = 0;
  CKTMarkupPathBuilder m_path;
  bool m_bFigureOpen = false;
  PathPoint m_start = {0, 0};
  PathPoint m_current = {0, 0};
  PathPoint m_lastControl = {0, 0};
  WCHAR m_chPrevious = 0;
};

// The weights of the digits after a point: each a tenth of the one before,
// in single precision, as a fraction is accumulated. Kept so that a digit
// costs no division; past the table the weights are divided on.
constexpr int kFractionWeights = 16;

const float* FractionWeights() {
  static const struct Table {
    float w[kFractionWeights];
    Table() {
      float scale = 1;
      for (float& f : w) f = scale /= 10;
    }
  } table;
  return table.w;
}

BOOL PathDataReader::ReadNumber(float* pValue) {
  const int nStart = m_nPos;
  if (!IsNumberStart(Peek())) return Fail(m_nPos);
  bool bNegative = false;
  if (Peek() == u'+' || Peek() == u'-') bNegative = m_p[m_nPos++] == u'-';
  float value = 0;
  int nDigits = 0;
  while (Peek() >= u'0' && Peek() <= u'9') {
    value = value * 10 + (float)(m_p[m_nPos++] - u'0');
    ++nDigits;
  }
  if (Peek() == u'.') {
    ++m_nPos;
    const float* weights = FractionWeights();
    float scale = 1;
    for (int nFraction = 0; Peek() >= u'0' && Peek() <= u'9'; ++nFraction) {
      scale = nFraction < kFractionWeights ? weights[nFraction] : scale / 10;
      value += scale * (float)(m_p[m_nPos++] - u'0');
      ++nDigits;
    }
  }
  // A sign or point alone is no number; one too large for single precision
  // is refused where it starts.
  if (!nDigits) return Fail(m_nPos);
  if (!std::isfinite(value)) return Fail(nStart);
  *pValue = bNegative ? -value : value;
  return TRUE;
}

BOOL PathDataReader::ReadNextNumber(float* pValue) {
  SkipSeparators();
  if (Peek() == u',') {
    ++m_nPos;
    SkipSeparators();
  }
  return ReadNumber(pValue);
}

BOOL PathDataReader::ReadPoint(PathPoint* pPoint, bool bFirstOfGroup, const PathPoint& origin) {
  float x, y;
  if (bFirstOfGroup) {
    SkipSeparators();
    if (!ReadNumber(&x)) return FALSE;
  } else if (!ReadNextNumber(&x)) {
    return FALSE;
  }
  if (!ReadNextNumber(&y)) return FALSE;
  *pPoint = {x + origin.x, y + origin.y};
  return TRUE;
}

BOOL PathDataReader::MoreGroups(bool* pMore) {
  SkipSeparators();
  if (Peek() == u',') {
    ++m_nPos;
    SkipSeparators();
    if (!IsNumberStart(Peek())) return Fail(m_nPos);
    *pMore = true;
    return TRUE;
  }
  *pMore = IsNumberStart(Peek());
  return TRUE;
}

void PathDataReader::OpenFigure() {
  if (m_bFigureOpen) return;
  m_path.BeginFigure(m_start.x, m_start.y);
  m_bFigureOpen = true;
}

BOOL PathDataReader::ParseCommand(WCHAR chCommand) {
  const bool bRelative = chCommand >= u'a' && chCommand <= u'z';
  const PathPoint kAbsolute = {0, 0};
  bool bMore = true;
  switch (chCommand) {
    case u'M':
    case u'm': {
      PathPoint pt;
      if (!ReadPoint(&pt, true, bRelative ? m_current : kAbsolute)) return FALSE;
      m_path.BeginFigure(pt.x, pt.y);
      m_current = m_start = pt;
      m_bFigureOpen = true;
      // Further points are lines.
      for (;;) {
        if (!MoreGroups(&bMore)) return FALSE;
        if (!bMore) break;
        if (!ReadPoint(&pt, true, bRelative ? m_current : kAbsolute)) return FALSE;
        m_path.LineTo(pt.x, pt.y);
        m_current = pt;
      }
      return TRUE;
    }
    case u'L':
    case u'l':
    case u'H':
    case u'h':
    case u'V':
    case u'v':
      OpenFigure();
      while (bMore) {
        if (chCommand == u'L' || chCommand == u'l') {
          PathPoint pt;
          if (!ReadPoint(&pt, true, bRelative ? m_current : kAbsolute)) return FALSE;
          m_current = pt;
        } else {
          float value;
          SkipSeparators();
          if (!ReadNumber(&value)) return FALSE;
          float& axis = chCommand == u'H' || chCommand == u'h' ? m_current.x : m_current.y;
          axis = bRelative ? axis + value : value;
        }
        m_path.LineTo(m_current.x, m_current.y);
        if (!MoreGroups(&bMore)) return FALSE;
      }
      return TRUE;
    case u'C':
    case u'c':
    case u'S':
    case u's': {
      OpenFigure();
      const bool bSmooth = chCommand == u'S' || chCommand == u's';
      WCHAR chPrevious = m_chPrevious;
      while (bMore) {
        const PathPoint origin = bRelative ? m_current : kAbsolute;
        PathPoint c1, c2, end;
        if (bSmooth) {
          const bool bReflect = chPrevious == u'C' || chPrevious == u'c' || chPrevious == u'S' || chPrevious == u's';
          c1 = bReflect ? PathPoint{2 * m_current.x - m_lastControl.x, 2 * m_current.y - m_lastControl.y}
                        : m_current;
          if (!ReadPoint(&c2, true, origin) || !ReadPoint(&end, false, origin)) return FALSE;
        } else if (!ReadPoint(&c1, true, origin) || !ReadPoint(&c2, false, origin) ||
                   !ReadPoint(&end, false, origin)) {
          return FALSE;
        }
        m_path.BezierTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        m_lastControl = c2;
        m_current = end;
        chPrevious = chCommand;
        if (!MoreGroups(&bMore)) return FALSE;
      }
      return TRUE;
    }
    case u'Z':
    case u'z':
      OpenFigure();
      m_path.CloseFigure();
      m_bFigureOpen = false;
      m_current = m_start;
      return TRUE;
    default:
      return Fail(m_nPos);
  }
}

BOOL PathDataReader::Parse() {
  bool bMoved = false;
  for (;;) {
    SkipSeparators();
    if (AtEnd()) return TRUE;
    // A comma belongs between numbers only.
    if (Peek() == u',') return Fail(m_nPos);
    const WCHAR chCommand = m_p[m_nPos++];
    if (!bMoved) {
      if (chCommand == u'F') {
        SkipSeparators();
        if (Peek() != u'0' && Peek() != u'1') return Fail(m_nPos);
        ++m_nPos;
        continue;
      }
      if (chCommand != u'M' && chCommand != u'm') return Fail(m_nPos);
      bMoved = true;
    }
    if (!ParseCommand(chCommand)) return FALSE;
    m_chPrevious = chCommand;
  }
}

}  // namespace

CKTMarkupObject* CKTMarkupPathGeometry::ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  if (!pString) return nullptr;
  PathDataReader reader(pString->GetText(), pString->GetLength());
  if (!reader.Parse()) {
    if (pBuilder) KTMarkupThrow(u"Unexpected token encountered at position '%i'", reader.GetErrorPosition());
    return nullptr;
  }
  return reader.GetPath().CreateGeometry();
}
