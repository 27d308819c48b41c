// The ribbon demo's style gallery items: each style shows as a small page
// with its name written in that style's size, weight, slant and colour, as
// a text would look in it (smaller where the page is too narrow for it; a
// bold slanted name drawn smaller stands upright, readable).
#pragma once

class CKTControlGalleryItems;
class CKTPopupBar;

// Adds one item per style to the collection, in the order of the styles.
void AddRibbonDemoStyleItems(CKTControlGalleryItems* pItems);

// Sizes the gallery of the style gallery's popup as the popup opens: as wide
// as the gallery it drops over, so that it covers it whole with its columns
// under the gallery's, and at least nMinColumns wide; as tall as its rows of
// every style.
void FitRibbonDemoStylePopup(CKTPopupBar* pPopup, int nMinColumns);
