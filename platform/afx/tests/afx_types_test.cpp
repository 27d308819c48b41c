// CRect, CPoint and CSize: the set operations and their edge cases, the
// references into a rectangle, and the packed-value constructors.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/afx/afx_types.h"

// Lets a failed comparison print the rectangle's edges. It stands at global scope beside RECT
// because argument-dependent lookup from inside gtest would not find it in the unnamed namespace.
static std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

enum class Op { Intersect, Union, Subtract, And, Or, AndAssign, OrAssign };

// One row of the table: the operation to run on a and b, the rectangle it must give, and the
// member's return value.
struct SetCase {
  const char* name;
  Op op;
  CRect a, b;
  CRect expected;
  BOOL result;  // for the Intersect/Union/Subtract members
};

TEST(AfxRect, SetOperationsTable) {
  const CRect empty(0, 0, 0, 0);
  // Right and bottom edges are exclusive, so 0 to 10 and 10 to 20 share no point. An empty operand
  // counts as nothing in a union, wherever its coordinates lie, and an empty outcome is all zeros.
  const SetCase cases[] = {
      {"overlap", Op::Intersect, {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE},
      {"touching edges do not intersect", Op::Intersect, {0, 0, 10, 10}, {10, 0, 20, 10}, empty, FALSE},
      {"disjoint leaves the empty rectangle", Op::Intersect, {0, 0, 5, 5}, {20, 20, 30, 30}, empty, FALSE},
      {"inverted source intersects nothing", Op::Intersect, {10, 10, 0, 0}, {0, 0, 10, 10}, empty, FALSE},
      {"union", Op::Union, {0, 0, 10, 10}, {5, 5, 15, 20}, {0, 0, 15, 20}, TRUE},
      {"union ignores an empty first", Op::Union, {100, 100, 100, 200}, {5, 5, 15, 20}, {5, 5, 15, 20}, TRUE},
      {"union ignores an empty second", Op::Union, {5, 5, 15, 20}, {-50, -50, -60, -40}, {5, 5, 15, 20}, TRUE},
      {"union of two empties", Op::Union, {3, 3, 3, 9}, {7, 7, 2, 2}, empty, FALSE},
      {"subtract cuts a whole left side", Op::Subtract, {0, 0, 10, 10}, {-5, -5, 4, 15}, {4, 0, 10, 10}, TRUE},
      {"subtract cuts a whole bottom", Op::Subtract, {0, 0, 10, 10}, {-1, 6, 11, 20}, {0, 0, 10, 6}, TRUE},
      {"subtract of a middle part keeps all", Op::Subtract, {0, 0, 10, 10}, {3, 3, 6, 6}, {0, 0, 10, 10}, TRUE},
      {"subtract of a partial side keeps all", Op::Subtract, {0, 0, 10, 10}, {-5, 0, 4, 5}, {0, 0, 10, 10}, TRUE},
      {"operator&", Op::And, {0, 0, 10, 10}, {5, -5, 20, 5}, {5, 0, 10, 5}, TRUE},
      {"operator| with empty", Op::Or, {0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}, TRUE},
      {"&= in place", Op::AndAssign, {0, 0, 10, 10}, {2, 2, 20, 20}, {2, 2, 10, 10}, TRUE},
      {"&= disjoint empties", Op::AndAssign, {0, 0, 10, 10}, {20, 20, 30, 30}, empty, TRUE},
      {"|= onto an empty", Op::OrAssign, {5, 5, 5, 5}, {1, 2, 3, 4}, {1, 2, 3, 4}, TRUE},
      {"|= with an empty keeps", Op::OrAssign, {1, 2, 3, 4}, {9, 9, 9, 9}, {1, 2, 3, 4}, TRUE},
      {"|= of empties is null", Op::OrAssign, {5, 5, 5, 9}, {9, 9, 1, 1}, empty, TRUE},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRect r;
    // The operators return no BOOL, so this stays TRUE for them and their rows carry TRUE even
    // when the rectangle comes out empty.
    BOOL result = TRUE;
    switch (c.op) {
      case Op::Intersect: result = r.IntersectRect(c.a, c.b); break;
      case Op::Union: result = r.UnionRect(c.a, c.b); break;
      // A piece is cut off only if b spans the full height or width of a. {-5, -5, 4, 15} covers
      // the left side down its whole height, so left becomes 4; {-5, 0, 4, 5} covers only its
      // upper half, so a is kept whole.
      case Op::Subtract: result = r.SubtractRect(c.a, c.b); break;
      case Op::And: r = c.a & c.b; break;
      case Op::Or: r = c.a | c.b; break;
      case Op::AndAssign:
        r = c.a;
        r &= c.b;
        break;
      case Op::OrAssign:
        r = c.a;
        r |= c.b;
        break;
    }
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(result, c.result);
  }
}

TEST(AfxRect, SubtractingACoverLeavesAnEmptyRectangle) {
  CRect r;
  EXPECT_FALSE(r.SubtractRect(CRect(0, 0, 10, 10), CRect(-1, -1, 11, 11)));
  EXPECT_TRUE(r.IsRectEmpty());
}

TEST(AfxRect, SetOperationsMayUseTheRectangleItself) {
  CRect r(0, 0, 10, 10);
  // r is both source and destination, so the inputs must be read before the result is written over
  // them.
  EXPECT_TRUE(r.IntersectRect(r, CRect(5, 5, 20, 20)));
  EXPECT_EQ(r, CRect(5, 5, 10, 10));
  EXPECT_TRUE(r.UnionRect(CRect(0, 0, 1, 1), r));
  EXPECT_EQ(r, CRect(0, 0, 10, 10));
}

TEST(AfxRect, NormalizeRectTable) {
  // The two axes are put in order independently: {10, 0, 0, 10} swaps only left and right, while
  // {10, 10, -5, -5} swaps both pairs.
  const struct {
    CRect in, out;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 10}},
      {{10, 0, 0, 10}, {0, 0, 10, 10}},
      {{0, 10, 10, 0}, {0, 0, 10, 10}},
      {{10, 10, -5, -5}, {-5, -5, 10, 10}},
      {{3, 3, 3, 3}, {3, 3, 3, 3}},
  };
  for (const auto& c : cases) {
    CRect r = c.in;
    r.NormalizeRect();
    EXPECT_EQ(r, c.out) << c.in;
    EXPECT_GE(r.Width(), 0);
    EXPECT_GE(r.Height(), 0);
  }
}

TEST(AfxRect, CornersAreReferencesIntoTheRectangle) {
  CRect r(1, 2, 30, 40);
  r.TopLeft() = CPoint(5, 6);
  r.BottomRight().Offset(1, 1);
  EXPECT_EQ(r, CRect(5, 6, 31, 41));
  const CRect& cr = r;
  // Comparing addresses shows that the const overloads also refer to the rectangle's own fields
  // and not to a copy.
  EXPECT_EQ(&cr.TopLeft().x, &r.left);
  EXPECT_EQ(&cr.BottomRight().y, &r.bottom);
  // (5 + 31) / 2 is 18, and (6 + 41) / 2 is 23.5, cut to 23.
  EXPECT_EQ(r.CenterPoint(), CPoint(18, 23));
  EXPECT_EQ(r.Size(), CSize(26, 35));
  LPRECT p = r;
  EXPECT_EQ(p, static_cast<RECT*>(&r));
}

TEST(AfxRect, InflateDeflateOffsetAndOperators) {
  CRect r(10, 10, 20, 20);
  r.InflateRect(1, 2);
  EXPECT_EQ(r, CRect(9, 8, 21, 22));
  r.InflateRect(CSize(1, 1));
  EXPECT_EQ(r, CRect(8, 7, 22, 23));
  // The four arguments shrink one side each: 8 + 1, 7 + 2, 22 - 3 and 23 - 4 give (9, 9, 19, 19).
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(9, 9, 19, 19));
  // Used through a pointer, this rectangle is four side amounts and not a position.
  CRect margins(1, 2, 3, 4);
  r.InflateRect(&margins);
  EXPECT_EQ(r, CRect(8, 7, 22, 23));
  // The operand's type picks the meaning: a rectangle pointer grows or shrinks the sides, while a
  // point or size moves the whole rectangle.
  r -= &margins;
  EXPECT_EQ(r, CRect(9, 9, 19, 19));
  r += CPoint(1, 1);
  r -= CSize(0, 2);
  EXPECT_EQ(r, CRect(10, 8, 20, 18));
  EXPECT_EQ(r + CSize(1, 1), CRect(11, 9, 21, 19));
  EXPECT_EQ(r - CPoint(10, 8), CRect(0, 0, 10, 10));
  // Adding margins pushes each side outwards: 10 - 1, 8 - 2, 20 + 3 and 18 + 4.
  EXPECT_EQ(r + &margins, CRect(9, 6, 23, 22));
  r.MoveToXY(100, 200);
  EXPECT_EQ(r, CRect(100, 200, 110, 210));
  r.MoveToX(0);
  r.MoveToY(-5);
  EXPECT_EQ(r, CRect(0, -5, 10, 5));
  EXPECT_EQ(r.MulDiv(3, 2), CRect(0, -8, 15, 8));  // -7.5 rounds away from zero
  // The swap leaves right below left on purpose, and nothing normalises it afterwards.
  r.SwapLeftRight();
  EXPECT_EQ(r, CRect(10, -5, 0, 5));
}

TEST(AfxRect, EmptyNullAndHitTesting) {
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(CRect().IsRectEmpty());
  EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
  // Null needs all four fields to be zero; empty needs only a width or height that is zero or
  // negative.
  EXPECT_FALSE(CRect(5, 5, 5, 10).IsRectNull());
  EXPECT_TRUE(CRect(10, 10, 5, 20).IsRectEmpty());
  CRect r(0, 0, 10, 10);
  EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
  EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
  EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));  // right and bottom edges are outside
  EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
  EXPECT_TRUE(r == CRect(0, 0, 10, 10));
  EXPECT_TRUE(r != CRect(0, 0, 10, 11));
  // The typed variable selects the pointer constructor, which turns a null pointer into the zero
  // rectangle.
  LPCRECT none = nullptr;
  EXPECT_TRUE(CRect(none).IsRectNull());
}

TEST(AfxPointSize, ArithmeticAndPackedValues) {
  // The low word is x and the high word y, each read as a signed 16-bit number; without sign
  // extension -5 would come back as 65531.
  CPoint p(MAKELPARAM(-5, 300));
  EXPECT_EQ(p, CPoint(-5, 300));
  CSize s((DWORD)MAKELONG(-2, -3));
  EXPECT_EQ(s, CSize(-2, -3));
  CPoint a(10, 20), b(3, 4);
  // A point minus a point is a size, while a point minus a size is again a point.
  CSize d = a - b;
  EXPECT_EQ(d, CSize(7, 16));
  EXPECT_EQ(a - CSize(1, 1), CPoint(9, 19));
  EXPECT_EQ(a + b, CPoint(13, 24));
  EXPECT_EQ(-a, CPoint(-10, -20));
  EXPECT_EQ(CSize(1, 2) + CPoint(3, 4), CPoint(4, 6));
  EXPECT_EQ(CSize(1, 2) - CSize(3, 5), CSize(-2, -3));
  EXPECT_EQ(-CSize(1, 2), CSize(-1, -2));
  a += CSize(1, 1);
  a -= CPoint(1, 1);
  a.Offset(CSize(2, 3));
  EXPECT_EQ(a, CPoint(12, 23));
  CRect r(0, 0, 4, 4);
  EXPECT_EQ(CPoint(1, 1) + &r, CRect(1, 1, 5, 5));
  // This moves the rectangle back by the size, 0 - 1 and 4 - 1, although the size stands on the
  // left.
  EXPECT_EQ(CSize(1, 1) - &r, CRect(-1, -1, 3, 3));
  EXPECT_EQ(CPoint(CSize(7, 8)), CPoint(7, 8));
  EXPECT_EQ(CSize(CPoint(7, 8)), CSize(7, 8));
}

}  // namespace
