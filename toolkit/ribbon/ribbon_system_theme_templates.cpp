// The table of the system theme's markup templates, one text per piece.
#include "toolkit/ribbon/ribbon_system_theme_templates.h"

#include <cstdio>

namespace {

// The order is the numbering: template n stands at index n - 1, and the ktRibbonTemplate constants
// have to agree with it. The literals of one piece are joined by the compiler, so only the comma
// ends a piece; without it two pieces fuse and all later ones move up a place. Too few texts leave
// null entries at the end, too many do not compile. A negative margin under ClipToBounds pushes an
// edge out of sight, which opens the foot of a tab or the joined side of a grouped button. Within
// a Grid, later elements paint over earlier ones, so their order counts too.
const char* const kTemplates[kKTRibbonSystemTemplateTotal] = {
    // 1: tab, hot
    "<Grid Margin = '0, 0, 0, 0' ClipToBounds='True'>"
    "<Border Margin = '2, 2, 2, -2' BorderThickness='1' CornerRadius = '3' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0.2' Color='Transparent'/>    "
    "<GradientStop Offset='1.3' Color='{x:Static SystemColors.ControlDarkColor}'/></LinearGradientBrush>"
    "</Border.Background></Border>"
    "<Border Margin='3, 3, 3, -2' CornerRadius = '2' BorderThickness='1' BorderBrush='#A0FFFFFF'/></Grid>",
    // 2: tab, selected
    "<Grid Margin = '0, 0, 0, 0' ClipToBounds='True'>"
    "<Border Margin = '2, 2, 2, -2' BorderThickness='1' CornerRadius = '3' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0.2' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='1.3' Color='{x:Static SystemColors.ControlColor}'/></LinearGradientBrush>"
    "</Border.Background></Border>"
    "<Border Margin='3, 3, 3, -2' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/></Grid>",
    // 3: tab, selected and hot
    "<Grid Margin = '0, 0, 0, 0' ClipToBounds='True'>"
    "<Border Margin = '2, 2, 2, -2' BorderThickness='1' CornerRadius = '3' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0.2' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='1.3' Color='{x:Static SystemColors.ControlColor}'/></LinearGradientBrush>"
    "</Border.Background></Border>"
    "<Border Margin='3, 3, 3, -2' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/>"
    "<Border Margin = '1, 1, 1, -3' BorderThickness='3' CornerRadius = '3'><Border.BorderBrush>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='-0.2' Color='Transparent'/>    "
    "<GradientStop Offset='2' Color='{x:Static SystemColors.HighlightColor}'/></LinearGradientBrush>"
    "</Border.BorderBrush></Border></Grid>",
    // 4: tab, selected and focused
    "<Grid Margin = '0, 0, 0, 0' ClipToBounds='True'>"
    "<Border Margin = '2, 2, 2, -2' BorderThickness='1' CornerRadius = '3' BorderBrush='{x:Static"
    " SystemColors.HighlightBrush}'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0.2' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='1.3' Color='{x:Static SystemColors.HighlightColor}'/></LinearGradientBrush>"
    "</Border.Background></Border>"
    "<Border Margin='3, 3, 3, -2' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/></Grid>",
    // 5: groups area
    "<Grid><Border><Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='#00FFFFFF'/>    "
    "<GradientStop Offset='1.5' Color='{x:Static SystemColors.ControlDarkColor}'/></LinearGradientBrush>"
    "</Border.Background></Border><Border Margin='1, 0, 1, 2' CornerRadius = '3' BorderThickness='1'>"
    "<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='0.2' Color='{x:Static SystemColors.ControlColor}'/></LinearGradientBrush>"
    "</Border.Background><Border.BorderBrush><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlDarkColor}'/>    "
    "<GradientStop Offset='0.6' Color='{x:Static SystemColors.ControlDarkColor}'/>    "
    "<GradientStop Offset='1.2' Color='{x:Static SystemColors.ControlDarkDarkColor}'/>"
    "</LinearGradientBrush></Border.BorderBrush></Border>"
    "<Border Margin='2, 1, 2, 3' CornerRadius = '3' BorderThickness='1, 1, 1, 1'> <Border.BorderBrush>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='#00FFFFFF'/>    <GradientStop Offset='0.2' Color='#00FFFFFF'/>    "
    "<GradientStop Offset='1' Color='#6FFFFFFF'/></LinearGradientBrush></Border.BorderBrush></Border>"
    "</Grid>",
    // 6: reduced-group button
    "<Grid>"
    "<Border Margin='1, 1, 2, 2' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/>"
    "<Border Margin='0, 0, 1, 1' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'/></Grid>",
    // 7: reduced-group button, selected
    "<Grid>"
    "<Border Margin='1, 1, 2, 2' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/>"
    "<Border Margin='0, 0, 1, 1' Background='#5FFFFFFF' CornerRadius = '2' BorderThickness='1'"
    " BorderBrush='{x:Static SystemColors.ControlDarkBrush}'/></Grid>",
    // 8: reduced-group button, popup open
    "<Grid>"
    "<Border Margin='1, 1, 2, 2' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/>"
    "<Border Margin='0, 0, 1, 1' Background='#5FFFFFFF' CornerRadius = '2' BorderThickness='1'"
    " BorderBrush='{x:Static SystemColors.ControlDarkBrush}'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='-0.2' Color='{x:Static SystemColors.ControlDarkColor}'/>    "
    "<GradientStop Offset='2' Color='Transparent'/></LinearGradientBrush></Border.Background></Border>"
    "</Grid>",
    // 9: system popup
    "<Grid>"
    "<Border BorderThickness='1' BorderBrush='{x:Static SystemColors.ControlDarkBrush}'"
    " Background='{x:Static SystemColors.WindowBrush}'/>"
    "<Border Margin='1' BorderThickness='5, 17, 5, 28' BorderBrush='{x:Static"
    " SystemColors.ControlBrush}'/><Border Margin='1, 1, 1, 0' Height = '10' VerticalAlignment='Top'>"
    "<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlColor}'/></LinearGradientBrush>"
    "</Border.Background></Border>"
    "<Border Margin='5, 17, 5, 28' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}' />"
    "<Border Margin='4, 16, 4, 27' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}' />"
    "<Border Margin='1, 0, 1, 1' Height = '26' VerticalAlignment='Bottom'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlColor}'/>    "
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlDarkColor}'/></LinearGradientBrush>"
    "</Border.Background></Border></Grid>",
    // 10: system popup button; a grouped button alone in its row
    "<Grid>"
    "<Border BorderThickness='1' CornerRadius='2' BorderBrush='{x:Static SystemColors.ControlDarkBrush}'>"
    "<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlColor}'/></LinearGradientBrush>"
    "</Border.Background></Border></Grid>",
    // 11: system popup button, selected
    "<Grid>"
    "<Border BorderThickness='1' CornerRadius='2' BorderBrush='{x:Static SystemColors.ControlDarkBrush}'>"
    "<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlColor}'/>    "
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlColor}'/></LinearGradientBrush>"
    "</Border.Background></Border></Grid>",
    // 12: orb
    "<Grid Margin='0, 2, 0, 0'><Ellipse Width='38' Height='38' Margin='0, 0, -1, -1'><Ellipse.Fill>"
    "<LinearGradientBrush StartPoint='1, 1' EndPoint='0,0'><GradientStop Offset='0' Color='#32000000' />"
    "<GradientStop Offset='0.95' Color='#01000000' /><GradientStop Offset='1' Color='Transparent' />"
    "</LinearGradientBrush></Ellipse.Fill>         </Ellipse>          <Ellipse Width='37' Height='37'>"
    "<Ellipse.Fill><SolidColorBrush Color='{x:Static SystemColors.ControlDarkColor}' />"
    "</Ellipse.Fill>         </Ellipse><Ellipse Width='37' Height='37' StrokeThickness='1'><Ellipse.Fill>"
    "<LinearGradientBrush StartPoint='0, 0' EndPoint='0, 1'><GradientStop Offset='0' Color='#FEFFFFFF' />"
    "<GradientStop Offset='0.25' Color='#AAFFFFFF' /><GradientStop Offset='0.5' Color='#55FFFFFF' />"
    "<GradientStop Offset='0.5' Color='#00FFFFFF' /><GradientStop Offset='1' Color='#66FFFFFF' />"
    "</LinearGradientBrush></Ellipse.Fill><Ellipse.Stroke>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>"
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlDarkColor}' />"
    "<GradientStop Offset='0.5' Color='{x:Static SystemColors.ControlDarkColor}' />"
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlDarkColor}' /></LinearGradientBrush>"
    "</Ellipse.Stroke></Ellipse>      <Ellipse Width='35' Height='35' StrokeThickness='1'>"
    "<Ellipse.Stroke><LinearGradientBrush StartPoint='0,0' EndPoint='1,1'>"
    "<GradientStop Offset='0' Color='#E1E7EF' /><GradientStop Offset='0.5' Color='#BCC8DB' />"
    "<GradientStop Offset='1' Color='#FFFFFF' /></LinearGradientBrush></Ellipse.Stroke></Ellipse></Grid>",
    // 13: orb, selected
    "<Grid Margin='0, 2, 0, 0'><Ellipse Width='38' Height='38' Margin='0, 0, -1, -1'><Ellipse.Fill>"
    "<LinearGradientBrush StartPoint='1, 1' EndPoint='0,0'><GradientStop Offset='0' Color='#32000000' />"
    "<GradientStop Offset='0.95' Color='#01000000' /><GradientStop Offset='1' Color='Transparent' />"
    "</LinearGradientBrush></Ellipse.Fill>         </Ellipse>          <Ellipse Width='37' Height='37'>"
    "<Ellipse.Fill><LinearGradientBrush StartPoint='0, 0' EndPoint='0,1'>"
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlDarkColor}' />"
    "<GradientStop Offset='1' Color='{x:Static SystemColors.HighlightColor}' /></LinearGradientBrush>"
    "</Ellipse.Fill>         </Ellipse><Ellipse Width='37' Height='37' StrokeThickness='1'><Ellipse.Fill>"
    "<LinearGradientBrush StartPoint='0, 0' EndPoint='0, 1'><GradientStop Offset='0' Color='#FEFFFFFF' />"
    "<GradientStop Offset='0.25' Color='#AAFFFFFF' /><GradientStop Offset='0.5' Color='#55FFFFFF' />"
    "<GradientStop Offset='0.5' Color='#00FFFFFF' /><GradientStop Offset='1' Color='#66FFFFFF' />"
    "</LinearGradientBrush></Ellipse.Fill><Ellipse.Stroke>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>"
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlDarkColor}' />"
    "<GradientStop Offset='0.5' Color='{x:Static SystemColors.ControlDarkColor}' />"
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlDarkColor}' /></LinearGradientBrush>"
    "</Ellipse.Stroke></Ellipse>      <Ellipse Width='35' Height='35' StrokeThickness='1'>"
    "<Ellipse.Stroke><LinearGradientBrush StartPoint='0,0' EndPoint='1,1'>"
    "<GradientStop Offset='0' Color='#55E1E7EF' /><GradientStop Offset='0.5' Color='#55BCC8DB' />"
    "<GradientStop Offset='1' Color='#55FFFFFF' /></LinearGradientBrush></Ellipse.Stroke></Ellipse>"
    "</Grid>",
    // 14: orb, popup open
    "<Grid Margin='0, 2, 0, 0'><Ellipse Width='38' Height='38' Margin='0, 0, -1, -1'><Ellipse.Fill>"
    "<LinearGradientBrush StartPoint='1, 1' EndPoint='0,0'><GradientStop Offset='0' Color='#32000000' />"
    "<GradientStop Offset='0.95' Color='#01000000' /><GradientStop Offset='1' Color='Transparent' />"
    "</LinearGradientBrush></Ellipse.Fill>         </Ellipse>          <Ellipse Width='37' Height='37'>"
    "<Ellipse.Fill><SolidColorBrush Color='{x:Static SystemColors.HighlightColor}' />"
    "</Ellipse.Fill>         </Ellipse><Ellipse Width='37' Height='37' StrokeThickness='1'><Ellipse.Fill>"
    "<LinearGradientBrush StartPoint='0, 0' EndPoint='0, 1'><GradientStop Offset='0' Color='#FEFFFFFF' />"
    "<GradientStop Offset='0.25' Color='#AAFFFFFF' /><GradientStop Offset='0.5' Color='#55FFFFFF' />"
    "<GradientStop Offset='0.5' Color='#00FFFFFF' /><GradientStop Offset='1' Color='#66FFFFFF' />"
    "</LinearGradientBrush></Ellipse.Fill><Ellipse.Stroke>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>"
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlDarkColor}' />"
    "<GradientStop Offset='0.5' Color='{x:Static SystemColors.ControlDarkColor}' />"
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlDarkColor}' /></LinearGradientBrush>"
    "</Ellipse.Stroke></Ellipse>      <Ellipse Width='35' Height='35' StrokeThickness='1'>"
    "<Ellipse.Stroke><LinearGradientBrush StartPoint='0,0' EndPoint='1,1'>"
    "<GradientStop Offset='0' Color='#55E1E7EF' /><GradientStop Offset='0.5' Color='#55BCC8DB' />"
    "<GradientStop Offset='1' Color='#55FFFFFF' /></LinearGradientBrush></Ellipse.Stroke></Ellipse>"
    "</Grid>",
    // 15: groups scroll button, right
    "<Grid ClipToBounds='True' Background='{x:Static SystemColors.ControlBrush}' Margin='0, 0, 0, 2'>"
    "<Border Margin='-3, 0, 1, 0' Background='{x:Static SystemColors.ControlBrush}' BorderThickness='1'"
    " CornerRadius='3' BorderBrush='{x:Static SystemColors.ControlDarkBrush}'/>"
    "<Border Margin='0, 0, 1, 0' BorderThickness='1, 0, 0, 0' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'/></Grid>",
    // 16: groups scroll button, left
    "<Grid ClipToBounds='True' Background='{x:Static SystemColors.ControlBrush}' Margin='0, 0, 0, 2'>"
    "<Border Margin='1, 0, -3, 0' Background='{x:Static SystemColors.ControlBrush}' BorderThickness='1'"
    " CornerRadius='3' BorderBrush='{x:Static SystemColors.ControlDarkBrush}'/>"
    "<Border Margin='1, 0, 0, 0' BorderThickness='0, 0, 1, 0' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'/></Grid>",
    // 17: grouped button, middle
    "<Grid ClipToBounds='True'>"
    "<Border Margin='-2, 0, -2, 0' BorderThickness='1' CornerRadius='2' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlColor}'/></LinearGradientBrush>"
    "</Border.Background></Border>"
    "<Rectangle Width='1' Stretch='Fill' Fill = '{x:Static SystemColors.ControlDarkBrush}'"
    " HorizontalAlignment='Right' /></Grid>",
    // 18: grouped button, last
    "<Grid ClipToBounds='True'>"
    "<Border Margin='-2, 0, 0, 0' BorderThickness='1' CornerRadius='2' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlColor}'/></LinearGradientBrush>"
    "</Border.Background></Border></Grid>",
    // 19: grouped button, first
    "<Grid ClipToBounds='True'>"
    "<Border Margin='0, 0, -2, 0' BorderThickness='1' CornerRadius='2' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlColor}'/></LinearGradientBrush>"
    "</Border.Background></Border>"
    "<Rectangle Width='1' Stretch='Fill' Fill = '{x:Static SystemColors.ControlDarkBrush}'"
    " HorizontalAlignment='Right' /> </Grid>",
    // 20: group caption band
    "<Grid><Border Margin='1, 0, 2, 2'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,-0.2' EndPoint='0,1.2'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlColor}'/>    "
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlDarkColor}'/></LinearGradientBrush>"
    "</Border.Background></Border></Grid>",
    // 21: group frame
    "<Grid>"
    "<Border Margin='1, 1, 0, 0' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/>"
    "<Border Margin='0, 0, 1, 1' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlDarkBrush}'/></Grid>",
    // 22: highlighted group, inner frame
    "<Grid>"
    "<Border Margin='1, 1, 2, 2' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/></Grid>",
    // 23: highlighted group, caption band
    "<Grid><Border Margin='1, 0, 2, 2'><Border.Background>"
    "<LinearGradientBrush StartPoint='0,-0.4' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.ControlColor}'/>    "
    "<GradientStop Offset='1' Color='{x:Static SystemColors.ControlDarkColor}'/></LinearGradientBrush>"
    "</Border.Background></Border></Grid>",
    // 24: highlighted group, frame
    "<Grid>"
    "<Border Margin='1, 1, 0, 0' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/>"
    "<Border Margin='1, 1, 2, 2' CornerRadius = '2' BorderThickness='1' BorderBrush='{x:Static"
    " SystemColors.ControlLightLightBrush}'/>"
    "<Border Margin='0, 0, 1, 1' Background='#5FFFFFFF' CornerRadius = '2' BorderThickness='1'"
    " BorderBrush='{x:Static SystemColors.ControlDarkBrush}'/></Grid>",
    // 25: quick-access shape (a format of fourteen integers)
    "<Path Data='M0 0 S %i %i %i %i L %i %i S %i %i %i %i l 0 0 S  %i %i %i %i Z' Stroke='#22FFFFFF'"
    " StrokeThickness='2' Fill='#44FFFFFF' ></Path>",
    // 26: caption, inactive
    "<Border BorderThickness='0,0,0,1' BorderBrush='{x:Static SystemColors.InactiveCaptionBrush}'>"
    "<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.GradientInactiveCaptionColor}'/>    "
    "<GradientStop Offset='0.2' Color='{x:Static SystemColors.InactiveCaptionColor}'/>    "
    "<GradientStop Offset='1.5' Color='{x:Static SystemColors.GradientInactiveCaptionColor}'/>"
    "</LinearGradientBrush></Border.Background></Border>",
    // 27: caption, active
    "<Border BorderThickness='0,0,0,1' BorderBrush='{x:Static SystemColors.ActiveCaptionBrush}'>"
    "<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>    "
    "<GradientStop Offset='0' Color='{x:Static SystemColors.GradientActiveCaptionColor}'/>    "
    "<GradientStop Offset='0.2' Color='{x:Static SystemColors.ActiveCaptionColor}'/>    "
    "<GradientStop Offset='1.5' Color='{x:Static SystemColors.GradientActiveCaptionColor}'/>"
    "</LinearGradientBrush></Border.Background></Border>",
};

}  // namespace

// Looks up the markup for a piece by its number, counted from 1. The text is a constant that lives
// as long as the program, so the caller neither frees nor changes it. Most entries can be rendered
// as they stand; number 25 comes back as the bare format with its %i marks, and
// KTFormatRibbonQuickAccessShape has to turn it into markup first.
LPCSTR KTGetRibbonSystemTemplate(int nTemplate) {
  // Both ends of the range are valid numbers, so the upper test is a plain greater-than. Zero and
  // negative numbers give null, which matters because DrawRibbonTab uses 0 for a tab without a
  // template. The caller has to expect null for a number outside the table.
  if (nTemplate < 1 || nTemplate > kKTRibbonSystemTemplateTotal) return nullptr;
  // Number 1 reads index 0, the hot tab, and number 27 reads index 26, the active caption.
  // Dropping the - 1 would hand out the neighbour of each piece and read past the end for the last
  // one.
  return kTemplates[nTemplate - 1];
}

// Writes the markup of the quick-access shape for one size into the caller's buffer, always with a
// closing zero on success. The result is the length without that zero, or -1 if nothing usable was
// written. Unlike the other pieces, which stretch through margins and gradients, this outline is
// made of absolute points, so it has to be formatted anew for each width and height.
int KTFormatRibbonQuickAccessShape(char* lpszBuffer, size_t nSize, int nWidth, int nHeight) {
  // A null or zero-sized buffer has no room even for the closing zero, so it is turned away before
  // anything is written. This is the one failure that leaves the buffer untouched; the one further
  // down empties it.
  if (!lpszBuffer || nSize == 0) return -1;
  // Half the height is the reach of the curves at both ends, which keeps the right end close to a
  // half circle at any height. The division drops a remainder: a height of 21 gives 10, so the
  // upper right curve is 10 high and the lower one 11. The width should be at least twice this
  // value, so that the bottom edge runs from left to right.
  const int w = nWidth, h = nHeight, h2 = nHeight / 2;
  // For 100 by 22 the half is 11 and the path reads M0 0 S 11 0 11 22 L 89 22 S 100 22 100 11 l 0
  // 0 S 100 0 89 0 Z. It sweeps from the top left corner down to the bottom edge, runs right,
  // rounds up to the middle of the right side and on to the top, and closes along the top. The
  // empty l 0 0 keeps the last S from mirroring the control point of the curve before it. The
  // fourteen int arguments must match the format's %i marks in number and order.
  const int n = std::snprintf(lpszBuffer, nSize, kTemplates[ktRibbonTemplateQuickAccessShape - 1], h2, 0, h2,
                              h, w - h2, h, w, h, w, h2, w, 0, w - h2, 0);
  // snprintf returns the length the whole text would need, even when it had to cut it. A length
  // equal to the buffer's size therefore already means a cut text, as the closing zero takes one
  // place: 160 characters need a buffer of 161. The sign is tested first, because a negative value
  // cast to size_t would turn into a huge one.
  if (n < 0 || static_cast<size_t>(n) >= nSize) {
    // A cut text would be broken markup, with its path or its closing tag missing. Emptying the
    // buffer keeps a caller that overlooks the result from passing such a fragment on to be
    // rendered.
    lpszBuffer[0] = '\0';
    // The same value as for an unusable buffer, so the caller cannot tell the two failures apart
    // by the result, and it can never be mistaken for a length.
    return -1;
  }
  // At least 1 and below nSize here, so the closing zero stands at lpszBuffer[n] within the
  // buffer.
  return n;
}
