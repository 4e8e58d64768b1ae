#pragma once

namespace tempolift {

// Windows names its interface font ("Segoe UI", or the alias "MS Shell Dlg"
// in wine) and Qt asks for it by that name, but Qt matches names against
// its own list of installed families and does not follow the system's
// substitutes. Where the name is no installed face (wine without Windows'
// fonts: "MS Shell Dlg" stands for Tahoma, which is not there), Qt falls
// back to the first family it has, here a math font (DejaVu Math TeX Gyre)
// whose text the entries never show. This takes the face the system itself
// draws the name with. It does nothing elsewhere, or where the name resolves
// to itself.
void use_the_systems_own_font();

}  // namespace tempolift
