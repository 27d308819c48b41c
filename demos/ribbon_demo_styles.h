// The ribbon demo's style gallery items: each style shows as a small page
// with its name written in that style's size, weight, slant and colour, as
// a text would look in it.
#pragma once

class CKTControlGalleryItems;

// Adds one item per style to the collection, in the order of the styles.
void AddRibbonDemoStyleItems(CKTControlGalleryItems* pItems);

// The number of styles the gallery offers.
int RibbonDemoStyleCount();
