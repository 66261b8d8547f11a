#include "Library.h"

namespace assetgen {
void writeMockScreens(const Library&, const std::string&) {}
}  // namespace assetgen
