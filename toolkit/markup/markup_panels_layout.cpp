// How the panels lay out their children: the panel base's background and
// hit rule, and the content steps of the stack, wrap, dock, uniform-grid
// and canvas panels. Margins, explicit sizes, limits and alignment of each
// child are the child's own Measure and Arrange; a collapsed child measures
// to (0, 0).
#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_panels.h"

namespace {

// The panel's children that are UI elements, in collection order.
template <class F>
void ForEachChild(const CKTMarkupPanel* pPanel, F f) {
  // Collapsed children are visited too, so a caller that must leave them out has to test the
  // visibility itself. The count is read again on every round, so the loop still stops at the end
  // if the collection shrinks while f runs.
  CKTMarkupUIElementCollection* pChildren = pPanel->GetChildren();
  for (int i = 0; i < pChildren->GetCount(); ++i)
    if (CKTMarkupUIElement* pChild = MarkupDynamicCast<CKTMarkupUIElement>(pChildren->GetItem(i))) f(pChild);
}

}  // namespace

// ---- Panel base

void CKTMarkupPanel::OnDraw(CKTMarkupDrawingContext* pDC) {
  CKTMarkupBrush* pBackground = GetBackground();
  // The rectangle starts at (0, 0) because drawing is relative to the panel; a panel without width
  // or height paints nothing.
  if (pBackground && m_szRender.cx > 0 && m_szRender.cy > 0)
    pDC->FillRectangle({0, 0, m_szRender.cx, m_szRender.cy}, pBackground);
}

CKTMarkupInputElement* CKTMarkupPanel::HitTestSelf(int /*x*/, int /*y*/) {
  // The point plays no part in the answer, so without a background a hit in a gap between children
  // does not belong to the panel.
  return GetBackground() ? this : nullptr;
}

// ---- Stack panel

SIZE CKTMarkupStackPanel::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  const bool bVertical = GetOrientation() == kOrientationVertical;
  // Summed in 64 bits and clamped on return, since the desired sizes of many children can exceed
  // the range of an int.
  long long nStacked = 0;
  int nAcross = 0;
  ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
    // The stacking axis is unbounded so that a child reports its natural extent, while the other
    // axis is limited to the panel. Two children of 50 x 20 and 80 x 30 stacked vertically give a
    // desired size of {80, 50}.
    pChild->Measure(pDC, bVertical ? cx : kKTMarkupUnbounded, bVertical ? kKTMarkupUnbounded : cy);
    const SIZE size = pChild->GetDesiredSize();
    nStacked += bVertical ? size.cy : size.cx;
    nAcross = std::max(nAcross, (int)(bVertical ? size.cx : size.cy));
  });
  return bVertical ? SIZE{nAcross, KTMarkupClampToInt(nStacked)}
                   : SIZE{KTMarkupClampToInt(nStacked), nAcross};
}

SIZE CKTMarkupStackPanel::ArrangeContent(int cx, int cy) {
  const bool bVertical = GetOrientation() == kOrientationVertical;
  int nPosition = 0;
  ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
    // A child larger than the panel keeps its desired size across.
    const SIZE size = pChild->GetDesiredSize();
    // Slots follow one another by desired size, so the children must have been measured before.
    // With cx = 100 and heights of 20 and 30 the slots are {0, 0, 100, 20} and {0, 20, 100, 50}.
    if (bVertical) {
      pChild->Arrange({0, nPosition, std::max(cx, (int)size.cx), nPosition + size.cy});
      nPosition += size.cy;
    } else {
      pChild->Arrange({nPosition, 0, nPosition + size.cx, std::max(cy, (int)size.cy)});
      nPosition += size.cx;
    }
  });
  // The whole given size is reported as used, even when the children fill less of it or reach past
  // it.
  return {cx, cy};
}

// ---- Wrap panel

namespace {

// The greedy line breaking of a wrap panel, shared by both passes: U is
// the stacking direction, V the other one.
struct WrapLines {
  // The line members describe the line still open; nTotalV and nWidestU cover closed lines only.
  int nAvailableU;
  int nLineU = 0, nLineV = 0;
  long long nTotalV = 0;
  int nWidestU = 0;

  // Whether the item starts a new line; the closed line's extents are
  // added first.
  bool Add(int u, int v) {
    // Compared in 64 bits so the sum cannot overflow. With 100 available, items of 40, 40 and 40
    // make lines of 80 and 40; an item that fills the line exactly still fits. An item too large
    // for an empty line closes that line at extent 0, which adds nothing, and gets a line of its
    // own.
    if ((long long)nLineU + u > nAvailableU) {
      Close();
      nLineU = u;
      nLineV = v;
      return true;
    }
    nLineU = KTMarkupClampToInt((long long)nLineU + u);
    nLineV = std::max(nLineV, v);
    return false;
  }
  // The line members are not reset here, since Add overwrites them right afterwards. Closing twice
  // in a row would count the same line twice.
  void Close() {
    nTotalV += nLineV;
    nWidestU = std::max(nWidestU, nLineU);
  }
};

}  // namespace

SIZE CKTMarkupWrapPanel::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  const bool bHorizontal = GetOrientation() == kOrientationHorizontal;
  const int nItemW = GetItemWidth(), nItemH = GetItemHeight();
  const bool bItemW = nItemW != kKTMarkupUnbounded, bItemH = nItemH != kKTMarkupUnbounded;
  WrapLines lines{bHorizontal ? cx : cy};
  ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
    // A fixed item size replaces the panel's size as the limit on its axis. Otherwise the child is
    // offered the full panel size, not just what is left of the current line.
    pChild->Measure(pDC, bItemW ? nItemW : cx, bItemH ? nItemH : cy);
    const SIZE size = pChild->GetDesiredSize();
    // A fixed size also counts in place of the desired one, so a smaller child still takes up a
    // whole item.
    const int w = bItemW ? nItemW : size.cx, h = bItemH ? nItemH : size.cy;
    lines.Add(bHorizontal ? w : h, bHorizontal ? h : w);
  });
  // The last line is still open after the loop and would otherwise be missing from both the total
  // and the widest extent.
  lines.Close();
  const int nTotalV = KTMarkupClampToInt(lines.nTotalV);
  return bHorizontal ? SIZE{lines.nWidestU, nTotalV} : SIZE{nTotalV, lines.nWidestU};
}

SIZE CKTMarkupWrapPanel::ArrangeContent(int cx, int cy) {
  const bool bHorizontal = GetOrientation() == kOrientationHorizontal;
  const int nItemW = GetItemWidth(), nItemH = GetItemHeight();
  const bool bItemW = nItemW != kKTMarkupUnbounded, bItemH = nItemH != kKTMarkupUnbounded;
  struct Item {
    CKTMarkupUIElement* pChild;
    int u;
  };
  // Children wait here until their line is complete, because the slot of each one needs the extent
  // of the tallest or widest item in that line.
  std::vector<Item> line;
  WrapLines lines{bHorizontal ? cx : cy};
  auto arrangeLine = [&](int nLineOffset, int nLineExtent) {
    int u = 0;
    for (const Item& item : line) {
      if (bHorizontal)
        item.pChild->Arrange({u, nLineOffset, u + item.u, nLineOffset + nLineExtent});
      else
        item.pChild->Arrange({nLineOffset, u, nLineOffset + nLineExtent, u + item.u});
      u += item.u;
    }
    line.clear();
  };
  ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
    const SIZE size = pChild->GetDesiredSize();
    const int w = bItemW ? nItemW : size.cx, h = bItemH ? nItemH : size.cy;
    const int u = bHorizontal ? w : h, v = bHorizontal ? h : w;
    // Read before Add, which moves nTotalV past the closed line and overwrites nLineV. With lines
    // of extent 20 and 30, the first is arranged at offset 0 with extent 20 and the second at
    // offset 20 with extent 30.
    const int nOffset = KTMarkupClampToInt(lines.nTotalV), nExtent = lines.nLineV;
    if (lines.Add(u, v)) arrangeLine(nOffset, nExtent);
    // Added after the finished line was arranged and cleared, since a child that causes a break
    // belongs to the new line.
    line.push_back({pChild, u});
  });
  // The last line is arranged without Close, so nTotalV is still the offset at which that line
  // begins.
  arrangeLine(KTMarkupClampToInt(lines.nTotalV), lines.nLineV);
  return {cx, cy};
}

// ---- Dock panel

SIZE CKTMarkupDockPanel::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  // uw and uh are the space already taken by docked children; nw and nh are the largest extents
  // any child needs on top of what was taken before it. A left child of 30 x 50 followed by a top
  // child of 100 x 20 gives uw = 30, nh = 50, nw = 130 and uh = 20, so the result is {130, 50}.
  int uw = 0, uh = 0, nw = 0, nh = 0;
  ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
    // Each child is offered only what the earlier ones left over, never less than 0.
    pChild->Measure(pDC, std::max(0, cx - uw), std::max(0, cy - uh));
    const SIZE size = pChild->GetDesiredSize();
    switch (GetDock(pChild)) {
      case kDockTop:
      case kDockBottom:
        nw = std::max(nw, KTMarkupClampToInt((long long)uw + size.cx));
        uh = KTMarkupClampToInt((long long)uh + size.cy);
        break;
      case kDockLeft:
      case kDockRight:
        nh = std::max(nh, KTMarkupClampToInt((long long)uh + size.cy));
        uw = KTMarkupClampToInt((long long)uw + size.cx);
        break;
      default:
        break;
    }
  });
  return {std::max(uw, nw), std::max(uh, nh)};
}

SIZE CKTMarkupDockPanel::ArrangeContent(int cx, int cy) {
  CKTMarkupUIElementCollection* pChildren = GetChildren();
  const int nCount = pChildren->GetCount();
  const bool bLastFills = GetLastChildFill() != FALSE;
  int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
  for (int i = 0; i < nCount; ++i) {
    CKTMarkupUIElement* pChild = MarkupDynamicCast<CKTMarkupUIElement>(pChildren->GetItem(i));
    if (!pChild) continue;
    // The limits at 0 keep the rectangle from turning inside out once the docked children need
    // more room than the panel has.
    const RECT rcRemaining = {nLeft, nTop, nLeft + std::max(0, cx - nRight - nLeft),
                              nTop + std::max(0, cy - nBottom - nTop)};
    // The last child in the collection gets all remaining space, whatever its Dock says.
    if (i == nCount - 1 && bLastFills) {
      pChild->Arrange(rcRemaining);
      continue;
    }
    const SIZE size = pChild->GetDesiredSize();
    RECT rc = rcRemaining;
    switch (GetDock(pChild)) {
      case kDockLeft:
        // The slot spans the whole remaining height, so of two children that meet in a corner the
        // earlier one gets it.
        rc = {nLeft, nTop, nLeft + size.cx, rcRemaining.bottom};
        nLeft += size.cx;
        break;
      case kDockTop:
        rc = {nLeft, nTop, rcRemaining.right, nTop + size.cy};
        nTop += size.cy;
        break;
      case kDockRight: {
        // The edge is advanced first and the slot measured back from the far side: with cx = 200,
        // children 50 and 30 wide start at x = 150 and x = 120. When space runs out, x stops at 0.
        nRight += size.cx;
        const int x = std::max(0, cx - nRight);
        rc = {x, nTop, x + size.cx, rcRemaining.bottom};
        break;
      }
      case kDockBottom: {
        nBottom += size.cy;
        const int y = std::max(0, cy - nBottom);
        rc = {nLeft, y, rcRemaining.right, y + size.cy};
        break;
      }
      default:
        break;
    }
    pChild->Arrange(rc);
  }
  return {cx, cy};
}

// ---- Uniform grid

void CKTMarkupUniformGrid::ComputeCells() {
  // Values of 0 or less are unset: a negative count would size cells
  // negatively and 0 would divide by zero.
  int nColumns = std::max(0, GetColumns()), nRows = std::max(0, GetRows());
  int nFirst = std::max(0, GetFirstColumn());
  // nColumns is still 0 here when Columns is unset, so FirstColumn takes effect only together with
  // an explicit column count.
  if (nFirst >= nColumns) nFirst = 0;
  if (!nColumns || !nRows) {
    int n = 0;
    ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
      if (pChild->GetVisibility() != kVisibilityCollapsed) ++n;
    });
    // An empty grid is treated as having one child, which keeps the counts worked out below above
    // 0.
    n = std::max(n, 1);
    if (nRows) {
      // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      nColumns = (n + nRows - 1) / nRows;
    } else if (nColumns) {
      // The cells skipped in the first row count as well: 7 children with FirstColumn 2 and 4
      // columns need (7 + 2 + 3) / 4 = 3 rows.
      nRows = (n + nFirst + nColumns - 1) / nColumns;
    } else {
      // Looks for the smallest square that holds all children: for 7 the root is cut to 2, 2 * 2
      // is less than 7, and so the grid becomes 3 x 3.
      nRows = (int)std::sqrt((double)n);
      if (nRows * nRows < n) ++nRows;
      nColumns = nRows;
    }
  }
  assert(nColumns > 0 && nRows > 0 && "a uniform grid has at least one cell");
  // Kept for ArrangeContent, which must use the grid that was measured. The initial values of 1
  // let it divide even before a first measure.
  m_nColumns = nColumns;
  m_nRows = nRows;
  m_nFirstColumn = nFirst;
}

SIZE CKTMarkupUniformGrid::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  ComputeCells();
  int nWidest = 0, nTallest = 0;
  ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
    pChild->Measure(pDC, cx / m_nColumns, cy / m_nRows);
    nWidest = std::max(nWidest, (int)pChild->GetDesiredSize().cx);
    nTallest = std::max(nTallest, (int)pChild->GetDesiredSize().cy);
  });
  // Cells are equal, so the largest child sets the size for all: a widest child of 40 in 3 columns
  // asks for 120.
  return {KTMarkupClampToInt((long long)nWidest * m_nColumns),
          KTMarkupClampToInt((long long)nTallest * m_nRows)};
}

SIZE CKTMarkupUniformGrid::ArrangeContent(int cx, int cy) {
  // The division drops the remainder: 100 over 3 columns gives cells of 33, and one unit at the
  // right stays empty.
  const int cw = cx / m_nColumns, ch = cy / m_nRows;
  RECT rcCell = {cw * m_nFirstColumn, 0, cw * m_nFirstColumn + cw, ch};
  ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
    pChild->Arrange(rcCell);
    // A collapsed child is arranged but does not use up its cell, in line with ComputeCells, which
    // leaves it out of the count.
    if (pChild->GetVisibility() == kVisibilityCollapsed) return;
    ::OffsetRect(&rcCell, cw, 0);
    // A new row begins when the next cell would pass the right edge: with cx = 100 and cells of
    // 33, right edges of 33, 66 and 99 fit, and 132 moves on to the next row.
    if (rcCell.right > cx) rcCell = {0, rcCell.bottom, cw, rcCell.bottom + ch};
  });
  return {cx, cy};
}

// ---- Canvas

SIZE CKTMarkupCanvas::MeasureContent(CKTMarkupDrawingContext* pDC, int /*cx*/, int /*cy*/) {
  ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
    // Without limits each child reports its natural size, which ArrangeContent then uses
    // unchanged.
    pChild->Measure(pDC, kKTMarkupUnbounded, kKTMarkupUnbounded);
  });
  // The children do not influence the size a canvas asks for, so its room has to come from
  // elsewhere, such as an explicit size.
  return {0, 0};
}

SIZE CKTMarkupCanvas::ArrangeContent(int cx, int cy) {
  ForEachChild(this, [&](CKTMarkupUIElement* pChild) {
    const SIZE size = pChild->GetDesiredSize();
    const int nLeft = GetLeft(pChild), nRight = GetRight(pChild);
    const int nTop = GetTop(pChild), nBottom = GetBottom(pChild);
    int x = 0, y = 0;
    // Left wins over Right and Top over Bottom; having both set moves the child but does not
    // stretch it. With cx = 200, Right = 10 and a width of 50, x becomes 140. With neither side
    // set the child sits at 0.
    if (nLeft != kKTMarkupUnbounded)
      x = nLeft;
    else if (nRight != kKTMarkupUnbounded)
      x = cx - nRight - size.cx;
    if (nTop != kKTMarkupUnbounded)
      y = nTop;
    else if (nBottom != kKTMarkupUnbounded)
      y = cy - nBottom - size.cy;
    pChild->Arrange({x, y, x + size.cx, y + size.cy});
  });
  return {cx, cy};
}
