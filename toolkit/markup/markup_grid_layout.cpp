// The grid's layout: definitions reset at each measure, children sorted into
// four cell groups so that Auto and star rows and columns settle in a fixed
// number of passes, star shares resolved against the space left, spanning
// children's requests spread over their definitions, and the final sizes
// and offsets that arrange places the children with. Sizes are integer
// pixels with floating-point shares; every double to int conversion
// truncates toward zero.
#include <algorithm>
#include <cmath>

#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_grid.h"

namespace {

// An available length above this turns stars into Auto.
constexpr int kStarsAsAutoAbove = 32000;

// Converting a double outside the int range, or NaN, is undefined in C++, so both ends are cut off
// before the cast. 7.9 gives 7 and -7.9 gives -7.
int Truncate(double d) {
  // Written as a negated comparison because each comparison with NaN is false; d <= INT_MIN would
  // let NaN through to the cast.
  if (!(d > INT_MIN)) return INT_MIN;  // also NaN
  if (d >= (double)INT_MAX) return INT_MAX;
  return (int)d;
}

bool IsUnbounded(int n) { return n == kKTMarkupUnbounded; }

// Groups: 1 nothing of stars, 2 Auto columns in star rows, 3 star columns
// in non-star rows, 4 the rest of the star rows.
int GroupOf(int nColumnTypes, int nRowTypes) {
  // Type sets are tested by bit, as a span can mix them. In a star row, Auto with pixel columns (2
  // | 1) gives group 2, whereas pixel columns alone, or Auto together with star, give group 4.
  if (nRowTypes & kGridSizeStar)
    return (nColumnTypes & kGridSizeAuto) && !(nColumnTypes & kGridSizeStar) ? 2 : 4;
  return (nColumnTypes & kGridSizeStar) ? 3 : 1;
}

// The size a distribution may grow a definition to.
int MaxSizeOf(const CKTMarkupDefinitionBase* pDef) {
  const int nUserMax = pDef->GetUserMaxSize();
  // Without a user maximum the definition counts as full at its present min size. With a min size
  // of 30, a maximum of 100 gives 100 and no maximum gives 30; with a min size of 120, a maximum
  // of 100 gives 120.
  return IsUnbounded(nUserMax) ? pDef->m_nMinSize : std::max(pDef->m_nMinSize, nUserMax);
}

bool IsUserAuto(const CKTMarkupDefinitionBase* pDef) {
  // Asks for the unit the user set, not m_nSizeType, so a star that is measured as Auto does not
  // count as Auto here.
  return pDef->GetUserSize()->GetUnit() == CKTMarkupGridLength::unitAuto;
}

// Star shares in the given order: each takes its weight's part of what is
// left, within its limits. In: size caches holding the running weight
// sums; the resolved sizes go through store().
template <class Store>
void ShareOutStars(const std::vector<CKTMarkupDefinitionBase*>& stars, double dAvailable, double& dTaken,
                   Store store) {
  for (CKTMarkupDefinitionBase* pDef : stars) {
    const double dWeight = pDef->GetUserSize()->GetValue();
    int nResolved = pDef->m_nMinSize;
    // A zero weight gets its min size and skips the division, whose divisor can be 0 when no
    // weighted star follows.
    if (dWeight != 0) {
      // Dividing by the weights still to be served lets the last star take the whole rest, so
      // truncation loses no pixel. Weights 1 and 2 over 100 have sums 3 and 2: the first gets 33
      // and the second 2 / 2 * 67 = 67.
      nResolved = Truncate(dWeight / pDef->m_dSizeCache * std::max(dAvailable - dTaken, 0.0));
      // The maximum is applied before the min size, so the min size wins where the two conflict.
      nResolved = std::max(std::min(nResolved, pDef->GetUserMaxSize()), pDef->m_nMinSize);
    }
    // store() may overwrite the size cache, so it has to come after the running sum has been read
    // from it.
    store(pDef, nResolved);
    // Counts the limited size, not the raw share, so what a capped star leaves goes to the stars
    // after it.
    dTaken += nResolved;
  }
}

// Orders star definitions by their size cache and replaces each cache by
// the sum of its weight and the weights after it.
void OrderStars(std::vector<CKTMarkupDefinitionBase*>& stars) {
  for (CKTMarkupDefinitionBase* pDef : stars) {
    const double dWeight = pDef->GetUserSize()->GetValue();
    if (dWeight == 0) {
      pDef->m_dMeasureSize = 0;
      pDef->m_dSizeCache = 0;
    } else {
      pDef->m_dMeasureSize = dWeight;
      // The sort key is the size per unit of weight at which the star reaches its limit. Take a
      // star of weight 1 with maximum 50 and one of weight 2 with maximum 300: the keys are 50 and
      // 150. Over 300 pixels the first is cut from 100 to 50, and the second then takes the
      // remaining 250.
      pDef->m_dSizeCache = MaxSizeOf(pDef) / dWeight;
    }
  }
  // A stable sort keeps stars with equal keys in definition order, so the split does not depend on
  // the sort's internals.
  std::stable_sort(stars.begin(), stars.end(), [](const CKTMarkupDefinitionBase* a, const CKTMarkupDefinitionBase* b) {
    return a->m_dSizeCache < b->m_dSizeCache;
  });
  // The key has served its purpose and the cache is reused for the sums, built from the back:
  // sorted weights 1, 2, 3 become 6, 5, 3.
  double dRunning = 0;
  for (auto it = stars.rbegin(); it != stars.rend(); ++it) {
    dRunning += (*it)->GetUserSize()->GetValue();
    (*it)->m_dSizeCache = dRunning;
  }
}

// Star resolution during measure, against the available length.
void ResolveStars(const std::vector<CKTMarkupDefinitionBase*>& defs, int nAvailable) {
  // Everything that is not a star is taken off first. If that already exceeds nAvailable,
  // ShareOutStars counts the rest as 0 and each star falls back to its min size.
  double dTaken = 0;
  std::vector<CKTMarkupDefinitionBase*> stars;
  for (CKTMarkupDefinitionBase* pDef : defs) {
    if (pDef->m_nSizeType == kGridSizePixel) dTaken += pDef->m_dMeasureSize;
    else if (pDef->m_nSizeType == kGridSizeAuto) dTaken += pDef->m_nMinSize;
    else stars.push_back(pDef);
  }
  OrderStars(stars);
  ShareOutStars(stars, nAvailable, dTaken,
                [](CKTMarkupDefinitionBase* pDef, int nSize) { pDef->m_dMeasureSize = nSize; });
}

// The final sizes (in the size caches) and offsets for the arranged length.
void ComputeFinalSizes(const std::vector<CKTMarkupDefinitionBase*>& defs, int nFinal) {
  std::vector<CKTMarkupDefinitionBase*> stars, others;
  double dSum = 0;
  for (CKTMarkupDefinitionBase* pDef : defs) {
    const CKTMarkupGridLength* pLength = pDef->GetUserSize();
    // Goes by the user's unit, not the size type of the measure, so a star measured as Auto still
    // gets its share of the arranged length.
    if (pLength->GetUnit() == CKTMarkupGridLength::unitStar) {
      stars.push_back(pDef);
      continue;
    }
    const int nUserSize =
        pLength->GetUnit() == CKTMarkupGridLength::unitPixel ? Truncate(pLength->GetValue()) : pDef->m_nMinSize;
    // The content's need outranks the user's maximum: a min size of 90 stands against a maximum of
    // 80.
    pDef->m_dSizeCache = std::max(pDef->m_nMinSize, std::min(nUserSize, pDef->GetUserMaxSize()));
    dSum += pDef->m_dSizeCache;
    others.push_back(pDef);
  }
  OrderStars(stars);
  double dTakenByStars = 0;
  // Can be negative when the fixed part alone exceeds the length; ShareOutStars then works with 0.
  const double dLeft = nFinal - dSum;
  ShareOutStars(stars, dLeft, dTakenByStars,
                [](CKTMarkupDefinitionBase* pDef, int nSize) { pDef->m_dSizeCache = nSize; });
  dSum += dTakenByStars;

  // Stars can overshoot, as a min size may exceed the share. Over 100 pixels, take two stars of
  // weight 1, A with min size 0 and B with 80: A gets 50, B gets 80, and the sum is 130.
  if (nFinal < dSum) {
    // Too little room: shrink toward the min sizes, stars first (those
    // with the least to give first), then the others, last first.
    std::stable_sort(stars.begin(), stars.end(), [](const CKTMarkupDefinitionBase* a, const CKTMarkupDefinitionBase* b) {
      return a->m_dSizeCache - a->m_nMinSize < b->m_dSizeCache - b->m_nMinSize;
    });
    std::vector<CKTMarkupDefinitionBase*> work = stars;
    work.insert(work.end(), others.rbegin(), others.rend());
    // Negative from here on: the pixels to be taken away.
    double dRemaining = nFinal - dSum;
    const int nCount = (int)work.size();
    for (int k = 0; k < nCount; ++k) {
      CKTMarkupDefinitionBase* pDef = work[k];
      const double dOld = pDef->m_dSizeCache;
      // Each definition gives up an equal part of what is still to go, but not below its min size,
      // and the outer min keeps it from growing. With A at 50 and B at 80 from above, B comes
      // first as it has nothing to give and stays at 80; A then gives all 30 and ends at 20.
      const double dNew = std::min(std::max(dOld + dRemaining / (nCount - k), (double)pDef->m_nMinSize), dOld);
      dRemaining -= dNew - dOld;
      pDef->m_dSizeCache = dNew;
    }
  }

  int nOffset = 0;
  for (CKTMarkupDefinitionBase* pDef : defs) {
    pDef->m_nFinalOffset = nOffset;
    // Adds truncated sizes, exactly as the span sums in ArrangeContent do, so that neighbouring
    // cells meet without a gap or an overlap.
    nOffset += Truncate(pDef->m_dSizeCache);
  }
}

}  // namespace

// ---- Definitions

const CKTMarkupGridLength* CKTMarkupDefinitionBase::GetUserSize() const {
  // Resolves by run-time type, since width and height are separate properties. A definition that
  // is neither column nor row counts as one star, so the result is not null.
  if (const CKTMarkupColumnDefinition* pColumn = MarkupDynamicCast<CKTMarkupColumnDefinition>(this))
    return pColumn->GetWidth();
  if (const CKTMarkupRowDefinition* pRow = MarkupDynamicCast<CKTMarkupRowDefinition>(this)) return pRow->GetHeight();
  static const CKTMarkupGridLength star(1, CKTMarkupGridLength::unitStar);
  return &star;
}

// The same dispatch as for the size; a plain base definition has no minimum.
int CKTMarkupDefinitionBase::GetUserMinSize() const {
  if (const CKTMarkupColumnDefinition* pColumn = MarkupDynamicCast<CKTMarkupColumnDefinition>(this))
    return pColumn->GetMinWidth();
  if (const CKTMarkupRowDefinition* pRow = MarkupDynamicCast<CKTMarkupRowDefinition>(this))
    return pRow->GetMinHeight();
  return 0;
}

int CKTMarkupDefinitionBase::GetUserMaxSize() const {
  if (const CKTMarkupColumnDefinition* pColumn = MarkupDynamicCast<CKTMarkupColumnDefinition>(this))
    return pColumn->GetMaxWidth();
  if (const CKTMarkupRowDefinition* pRow = MarkupDynamicCast<CKTMarkupRowDefinition>(this))
    return pRow->GetMaxHeight();
  return kKTMarkupUnbounded;
}

double CKTMarkupDefinitionBase::GetPreferredSize() const {
  // The measure size of an Auto definition is just its maximum or the unbounded constant, set by
  // ResetDefinitions, so it must not be taken for a real size.
  return m_nSizeType == kGridSizeAuto ? m_nMinSize : std::max((double)m_nMinSize, m_dMeasureSize);
}

// ---- Grid: measure

void CKTMarkupGrid::PrepareDefinitions() {
  auto effective = [](CKTMarkupDefinitionCollection* pUser, const CKTMarkupType& itemType,
                      CKTMarkupAutoPtr<CKTMarkupDefinitionCollection>& held, Definitions& defs) {
    defs.clear();
    // A filled user collection is shared and gets an extra reference for the held pointer.
    // Otherwise the default from an earlier measure is kept, provided it is still private: no
    // logical parent, and exactly one item of the right type. A user collection that has since
    // been emptied fails that test and is replaced.
    if (pUser && pUser->GetCount() > 0) {
      pUser->AddRef();
      held.Set(pUser);
    } else if (!held || held->GetLogicalParent() || held->GetCount() != 1 ||
               !held->GetItem(0)->IsKindOf(itemType)) {
      // A private collection with one default definition (one star); it is
      // nobody's logical child.
      CKTMarkupDefinitionCollection* pDefault = new CKTMarkupDefinitionCollection;
      CKTMarkupAutoPtr<> def(itemType.CreateObject());
      pDefault->Add(def);
      held.Set(pDefault);
    }
    // The list takes the collection's order, so cell indexes can be used on it directly. It has to
    // hold at least one entry, as BuildCells clamps to the count minus one.
    for (int i = 0; i < held->GetCount(); ++i)
      if (auto* pDef = MarkupDynamicCast<CKTMarkupDefinitionBase>(held->GetItem(i))) defs.push_back(pDef);
  };
  // Both axes are prepared even if the user defined just one of them; the other gets a single
  // star.
  effective(GetColumnDefinitions(), CKTMarkupColumnDefinition::StaticType(), m_columnCollection, m_columns);
  effective(GetRowDefinitions(), CKTMarkupRowDefinition::StaticType(), m_rowCollection, m_rows);
}

namespace {

void ResetDefinitions(const std::vector<CKTMarkupDefinitionBase*>& defs, bool bStarsAsAuto) {
  for (CKTMarkupDefinitionBase* pDef : defs) {
    // The min size can only rise during a measure through UpdateMinSize, so without this reset it
    // would keep the needs of earlier content.
    pDef->m_nMinSize = 0;
    pDef->m_dMeasureSize = 0;
    const CKTMarkupGridLength* pLength = pDef->GetUserSize();
    const int nUserMax = pDef->GetUserMaxSize();
    int nUserMin = pDef->GetUserMinSize();
    int nUserSize = kKTMarkupUnbounded;
    switch (pLength->GetUnit()) {
      case CKTMarkupGridLength::unitAuto:
        pDef->m_nSizeType = kGridSizeAuto;
        break;
      case CKTMarkupGridLength::unitPixel:
        pDef->m_nSizeType = kGridSizePixel;
        nUserSize = Truncate(pLength->GetValue());
        // Makes a pixel size the lower bound as well, so the definition does not shrink below it.
        // A size of 100 with a maximum of 80 gives 80; with a minimum of 120 it gives 120.
        nUserMin = std::max(nUserMin, std::min(nUserSize, nUserMax));
        break;
      default:
        // In a practically endless length a share of the rest means nothing, so stars follow their
        // content instead.
        pDef->m_nSizeType = bStarsAsAuto ? kGridSizeAuto : kGridSizeStar;
        break;
    }
    // The min size was just set to 0, so a negative user minimum ends up as 0.
    pDef->m_nMinSize = std::max(pDef->m_nMinSize, nUserMin);
    // Auto and star have no user size, so this yields their maximum or the unbounded constant. For
    // stars it stands until ResolveStars replaces it.
    pDef->m_dMeasureSize = std::max(nUserMin, std::min(nUserSize, nUserMax));
  }
}

// Needs a range inside defs, which BuildCells ensures by clamping first. A span over an Auto and a
// star definition gives 2 | 4 = 6.
int TypesOver(const std::vector<CKTMarkupDefinitionBase*>& defs, int nStart, int nCount) {
  int nTypes = 0;
  for (int i = nStart; i < nStart + nCount; ++i) nTypes |= defs[i]->m_nSizeType;
  return nTypes;
}

}  // namespace

void CKTMarkupGrid::BuildCells() {
  CKTMarkupUIElementCollection* pChildren = GetChildren();
  const int nCount = pChildren->GetCount();
  const int nColumns = (int)m_columns.size(), nRows = (int)m_rows.size();
  // One record per child at the same index, including children that are not elements; the later
  // loops skip those but still count them.
  m_cells.assign(nCount, Cell{});
  std::fill(std::begin(m_nGroupHeads), std::end(m_nGroupHeads), kEndOfGroup);
  m_bHasStarColumns = m_bHasStarRows = m_bGroup3InAutoRows = FALSE;
  // From the last child to the first, so that each group lists its cells
  // in child order.
  for (int i = nCount - 1; i >= 0; --i) {
    const CKTMarkupObject* pChild = pChildren->GetItem(i);
    Cell& cell = m_cells[i];
    // Negative indexes count as the first definition, indexes past the end
    // as the last; spans are cut at the end.
    cell.nColumn = std::clamp(GetColumn(pChild), 0, nColumns - 1);
    cell.nRow = std::clamp(GetRow(pChild), 0, nRows - 1);
    // With three columns, a child asking for column 5 and span 4 lands in column 2 with span 1.
    cell.nColumnSpan = std::min(GetColumnSpan(pChild), nColumns - cell.nColumn);
    cell.nRowSpan = std::min(GetRowSpan(pChild), nRows - cell.nRow);
    cell.nColumnTypes = TypesOver(m_columns, cell.nColumn, cell.nColumnSpan);
    cell.nRowTypes = TypesOver(m_rows, cell.nRow, cell.nRowSpan);
    const int nGroup = GroupOf(cell.nColumnTypes, cell.nRowTypes);
    // Such a child makes the height of an Auto row depend on the width of a star column, and this
    // decides the order of passes in MeasureContent.
    if (nGroup == 3 && (cell.nRowTypes & kGridSizeAuto)) m_bGroup3InAutoRows = TRUE;
    // Set where a child touches a star column; stars without children are not resolved during the
    // measure, as nobody asks for their size.
    if (cell.nColumnTypes & kGridSizeStar) m_bHasStarColumns = TRUE;
    if (cell.nRowTypes & kGridSizeStar) m_bHasStarRows = TRUE;
    // Puts the cell at the head of its group's list. With children 0 and 2 in one group, 2 goes in
    // first, then 0 points to 2 and becomes the head.
    cell.nNext = m_nGroupHeads[nGroup - 1];
    m_nGroupHeads[nGroup - 1] = i;
  }
}

void CKTMarkupGrid::MeasureCell(CKTMarkupDrawingContext* pDC, int nCell, bool bRowsUnbounded) {
  CKTMarkupUIElement* pChild = MarkupDynamicCast<CKTMarkupUIElement>(GetChildren()->GetItem(nCell));
  if (!pChild) return;
  const Cell& cell = m_cells[nCell];
  auto extent = [](const Definitions& defs, int nStart, int nSpan, int nTypes) {
    // Auto without a star leaves the child free, so that it reports the size it wants. As soon as
    // a star is in the span, the room is limited and is summed up below.
    if ((nTypes & kGridSizeAuto) && !(nTypes & kGridSizeStar)) return kKTMarkupUnbounded;
    // Auto parts count with the min size reached so far, the others with their measure size: an
    // Auto column at 40 and a star resolved to 150 offer 260 together with 70 pixels of a fixed
    // column.
    double d = 0;
    for (int i = nStart; i < nStart + nSpan; ++i)
      d += defs[i]->m_nSizeType == kGridSizeAuto ? defs[i]->m_nMinSize : defs[i]->m_dMeasureSize;
    return Truncate(d);
  };
  const int cx = extent(m_columns, cell.nColumn, cell.nColumnSpan, cell.nColumnTypes);
  // The override serves the early pass over group 2, in which the star rows have no resolved
  // height yet.
  const int cy = bRowsUnbounded ? kKTMarkupUnbounded : extent(m_rows, cell.nRow, cell.nRowSpan, cell.nRowTypes);
  pChild->Measure(pDC, cx, cy);
}

void CKTMarkupGrid::MeasureGroup(CKTMarkupDrawingContext* pDC, int nGroup, bool bIgnoreWidths, bool bRowsUnbounded) {
  // Requests of spanning children wait until the whole group is measured, because DistributeSpan
  // builds on the min sizes that the single cells have raised by then.
  std::vector<SPANKEY> spans;
  for (int i = m_nGroupHeads[nGroup - 1]; i != kEndOfGroup; i = m_cells[i].nNext) {
    MeasureCell(pDC, i, bRowsUnbounded);
    const CKTMarkupUIElement* pChild = MarkupDynamicCast<CKTMarkupUIElement>(GetChildren()->GetItem(i));
    if (!pChild) continue;
    const Cell& cell = m_cells[i];
    const SIZE size = pChild->GetDesiredSize();
    // Skipped in the second pass over group 2: the first pass has already entered the widths, and
    // the star columns have been resolved on that basis.
    if (!bIgnoreWidths) {
      if (cell.nColumnSpan == 1)
        m_columns[cell.nColumn]->UpdateMinSize(size.cx);
      else
        spans.push_back({cell.nColumnSpan, cell.nColumn, TRUE, (int)size.cx});
    }
    // Heights measured without a row limit are dropped; the later pass with resolved rows supplies
    // them.
    if (!bRowsUnbounded) {
      if (cell.nRowSpan == 1)
        m_rows[cell.nRow]->UpdateMinSize(size.cy);
      else
        spans.push_back({cell.nRowSpan, cell.nRow, FALSE, (int)size.cy});
    }
  }
  for (const SPANKEY& key : spans) DistributeSpan(key);
}

void CKTMarkupGrid::DistributeSpan(const SPANKEY& key) {
  if (key.nRequested <= 0) return;
  const Definitions& all = key.bColumn ? m_columns : m_rows;
  // Works on a copy of the range, so the sorting below leaves the order of the grid's own
  // definitions alone.
  Definitions defs(all.begin() + key.nStart, all.begin() + key.nStart + key.nSpan);
  const int nCount = (int)defs.size();
  const double dRequested = key.nRequested;
  double dRangeMin = 0, dRangePreferred = 0, dRangeMax = 0, dLargestMax = 0;
  int nAutoCount = 0;
  for (CKTMarkupDefinitionBase* pDef : defs) {
    const int nMaxSize = MaxSizeOf(pDef);
    dRangeMin += pDef->m_nMinSize;
    dRangePreferred += pDef->GetPreferredSize();
    dRangeMax += nMaxSize;
    dLargestMax = std::max(dLargestMax, (double)nMaxSize);
    // The cache carries the growth limit through the rest of this method; the final branches read
    // it back as such.
    pDef->m_dSizeCache = nMaxSize;
    if (IsUserAuto(pDef)) ++nAutoCount;
  }
  auto autoFirst = [](const CKTMarkupDefinitionBase* a, const CKTMarkupDefinitionBase* b) {
    return IsUserAuto(a) && !IsUserAuto(b);
  };

  // The definitions already hold the child, so nothing has to grow.
  if (dRequested <= dRangeMin) return;
  if (dRequested <= dRangePreferred) {
    // Auto definitions first, by min size, then the others by preferred size.
    std::stable_sort(defs.begin(), defs.end(), [&](const CKTMarkupDefinitionBase* a, const CKTMarkupDefinitionBase* b) {
      if (IsUserAuto(a) != IsUserAuto(b)) return autoFirst(a, b);
      return IsUserAuto(a) ? a->m_nMinSize < b->m_nMinSize : a->GetPreferredSize() < b->GetPreferredSize();
    });
    double dRemaining = dRequested;
    // An Auto definition prefers exactly its min size, so in this range it keeps that and the
    // others cover the rest.
    for (int k = 0; k < nAutoCount; ++k) dRemaining -= defs[k]->m_nMinSize;
    for (int k = nAutoCount; k < nCount; ++k) {
      // Ascending order passes on what a small definition cannot take. For preferred sizes 20 and
      // 100, min sizes 0 and a request of 100, the first gets 20 instead of 50 and the second 80.
      const double dShare = std::min(dRemaining / (nCount - k), defs[k]->GetPreferredSize());
      if (dShare > defs[k]->m_nMinSize) defs[k]->m_nMinSize = Truncate(dShare);
      dRemaining -= dShare;
    }
  } else if (dRequested <= dRangeMax) {
    // The others first, then the Auto ones, each part by size cache.
    std::stable_sort(defs.begin(), defs.end(), [](const CKTMarkupDefinitionBase* a, const CKTMarkupDefinitionBase* b) {
      if (IsUserAuto(a) != IsUserAuto(b)) return !IsUserAuto(a);
      return a->m_dSizeCache < b->m_dSizeCache;
    });
    // Beyond the preferred sizes, just the excess is handed out: first to the definitions that are
    // not Auto, up to their limits, then to the Auto ones.
    double dRemaining = dRequested - dRangePreferred;
    const int nOthers = nCount - nAutoCount;
    for (int k = 0; k < nOthers; ++k) {
      const double dPreferred = defs[k]->GetPreferredSize();
      // Pixel sizes 60 without a maximum and 50 with maximum 80 get a request of 125, so 15 are
      // left over. The 60 is already at its limit, and the other takes all 15 and becomes 65.
      const double dNew = std::min(dPreferred + dRemaining / (nOthers - k), defs[k]->m_dSizeCache);
      defs[k]->UpdateMinSize(Truncate(dNew));
      // Subtracts the growth after truncation, so a lost fraction is offered to the next
      // definition.
      dRemaining -= defs[k]->m_nMinSize - dPreferred;
    }
    for (int k = nOthers; k < nCount; ++k) {
      const int nOld = defs[k]->m_nMinSize;
      const double dNew = std::min(nOld + dRemaining / (nCount - k), defs[k]->m_dSizeCache);
      defs[k]->UpdateMinSize(Truncate(dNew));
      dRemaining -= defs[k]->m_nMinSize - nOld;
    }
  } else {
    // The request exceeds even the limits, so they give way here and the smaller definitions are
    // raised toward the largest.
    const double dEqual = dRequested / nCount;
    const double dDivisor = dLargestMax * nCount - dRangeMax;
    if (dEqual < dLargestMax && dDivisor != 0) {
      // Each gets its limit plus a part of the excess in proportion to its distance from the
      // largest. For limits 100 and 20 and a request of 160, the excess is 40 and the divisor 80:
      // the first stays at 100 and the second becomes 60.
      for (CKTMarkupDefinitionBase* pDef : defs)
        pDef->UpdateMinSize(Truncate(pDef->m_dSizeCache +
                                     (dRequested - dRangeMax) * (dLargestMax - pDef->m_dSizeCache) / dDivisor));
    } else {
      // The equal share reaches the largest limit, so all become the same size: limits 100 and 20
      // with a request of 240 give 120 each.
      for (CKTMarkupDefinitionBase* pDef : defs) pDef->UpdateMinSize(Truncate(dEqual));
    }
  }
}

SIZE CKTMarkupGrid::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  const CKTMarkupDefinitionCollection* pUserColumns = GetColumnDefinitions();
  const CKTMarkupDefinitionCollection* pUserRows = GetRowDefinitions();
  if ((!pUserColumns || !pUserColumns->GetCount()) && (!pUserRows || !pUserRows->GetCount())) {
    // No definitions: a plain panel.
    m_bHasCellCache = FALSE;
    SIZE desired = {0, 0};
    CKTMarkupUIElementCollection* pChildren = GetChildren();
    for (int i = 0; i < pChildren->GetCount(); ++i) {
      CKTMarkupUIElement* pChild = MarkupDynamicCast<CKTMarkupUIElement>(pChildren->GetItem(i));
      if (!pChild) continue;
      // The children overlap, so each is offered the full room and the largest one sets the
      // desired size.
      pChild->Measure(pDC, cx, cy);
      desired.cx = std::max(desired.cx, pChild->GetDesiredSize().cx);
      desired.cy = std::max(desired.cy, pChild->GetDesiredSize().cy);
    }
    return desired;
  }

  PrepareDefinitions();
  // The order matters: the reset needs the prepared lists, and BuildCells reads the size types
  // that the reset assigns.
  ResetDefinitions(m_columns, cx > kStarsAsAutoAbove);
  ResetDefinitions(m_rows, cy > kStarsAsAutoAbove);
  BuildCells();
  m_bHasCellCache = TRUE;

  // Group 1 depends on no star, and its min sizes are part of what ResolveStars takes off, so it
  // comes before each of the orders below.
  MeasureGroup(pDC, 1, false, false);
  if (!m_bGroup3InAutoRows) {
    // No star-column child sits in an Auto row, so the row heights outside the stars are settled
    // and the star rows can be resolved before the columns.
    if (m_bHasStarRows) ResolveStars(m_rows, cy);
    MeasureGroup(pDC, 2, false, false);
    if (m_bHasStarColumns) ResolveStars(m_columns, cx);
    MeasureGroup(pDC, 3, false, false);
  } else if (m_nGroupHeads[1] == kEndOfGroup) {
    // Without group 2 nothing more widens the Auto columns, so the columns can go first and the
    // Auto rows then learn their heights from group 3.
    if (m_bHasStarColumns) ResolveStars(m_columns, cx);
    MeasureGroup(pDC, 3, false, false);
    if (m_bHasStarRows) ResolveStars(m_rows, cy);
  } else {
    // Group 2 sizes the columns first with rows unbounded, and the rows
    // after the star columns are known.
    MeasureGroup(pDC, 2, false, true);
    if (m_bHasStarColumns) ResolveStars(m_columns, cx);
    MeasureGroup(pDC, 3, false, false);
    if (m_bHasStarRows) ResolveStars(m_rows, cy);
    // Measures group 2 again, now with real row heights. The widths are ignored, so the columns
    // that group 3 was measured with stay valid.
    MeasureGroup(pDC, 2, true, false);
  }
  // Both axes are resolved by now, and these cells may depend on stars in both directions.
  MeasureGroup(pDC, 4, false, false);

  // Summed in 64 bits and capped, as several large min sizes can exceed an int. Stars contribute
  // what their content needs, not their resolved share.
  long long nWidth = 0, nHeight = 0;
  for (const CKTMarkupDefinitionBase* pDef : m_columns) nWidth += pDef->m_nMinSize;
  for (const CKTMarkupDefinitionBase* pDef : m_rows) nHeight += pDef->m_nMinSize;
  return {(int)std::min<long long>(nWidth, INT_MAX), (int)std::min<long long>(nHeight, INT_MAX)};
}

// ---- Grid: arrange

SIZE CKTMarkupGrid::ArrangeContent(int cx, int cy) {
  CKTMarkupUIElementCollection* pChildren = GetChildren();
  const int nCount = pChildren->GetCount();
  // Definitions taken out of their collection since the measure are gone:
  // then the grid lays its children out as a plain panel until it is
  // measured again.
  auto current = [](const CKTMarkupAutoPtr<CKTMarkupDefinitionCollection>& held, const Definitions& defs) {
    // Compares pointers without dereferencing the entries of defs, since a definition that was
    // removed may no longer exist.
    if (!held || held->GetCount() != (int)defs.size()) return false;
    for (int i = 0; i < (int)defs.size(); ++i)
      if (held->GetItem(i) != defs[i]) return false;
    return true;
  };
  // The child count is checked too, because the cells are matched to the children by index alone.
  if (!m_bHasCellCache || (int)m_cells.size() != nCount || !current(m_columnCollection, m_columns) ||
      !current(m_rowCollection, m_rows)) {
    for (int i = 0; i < nCount; ++i)
      if (CKTMarkupUIElement* pChild = MarkupDynamicCast<CKTMarkupUIElement>(pChildren->GetItem(i)))
        pChild->Arrange({0, 0, cx, cy});
    return {cx, cy};
  }
  // Sizes are worked out again for the arranged length, which may differ from the measured one;
  // the min sizes carry over from the measure.
  ComputeFinalSizes(m_columns, cx);
  ComputeFinalSizes(m_rows, cy);
  auto span = [](const Definitions& defs, int nStart, int nSpan) {
    int n = 0;
    // Truncates each size separately, as the offsets do; truncating the sum instead could push a
    // cell's edge past the start of its neighbour.
    for (int i = nStart; i < nStart + nSpan; ++i) n += Truncate(defs[i]->m_dSizeCache);
    return n;
  };
  for (int i = 0; i < nCount; ++i) {
    CKTMarkupUIElement* pChild = MarkupDynamicCast<CKTMarkupUIElement>(pChildren->GetItem(i));
    if (!pChild) continue;
    const Cell& cell = m_cells[i];
    const int x = m_columns[cell.nColumn]->m_nFinalOffset, y = m_rows[cell.nRow]->m_nFinalOffset;
    // The rectangle is given by its edges, not by width and height: over columns of 33 and 67, a
    // child in column 0 with span 2 runs from 0 to 100.
    pChild->Arrange({x, y, x + span(m_columns, cell.nColumn, cell.nColumnSpan),
                     y + span(m_rows, cell.nRow, cell.nRowSpan)});
  }
  return {cx, cy};
}
