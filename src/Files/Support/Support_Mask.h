// File name masks as games write them for searches and choosers.
#pragma once

#include <string>

// Whether a file name matches a search mask: '*' any run of characters, '?'
// one, letter case ignored; a mask ending in ".*" also matches names without
// that extension, and one ending in "." names without any.
bool File_MaskMatches(const std::string& mask, const std::string& name);
