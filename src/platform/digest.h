// A short digest of a file's bytes: what tells one build's file from another's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// 16 lower-case hexadecimal digits, a hash of 64 bits after FNV-1a: not a
// guard against anyone who means harm, a check that files were made together.
constexpr size_t kDigestLength = 16;
std::string DigestOf(std::string_view bytes);

// Whether a text has the form of a digest (or of a build number, which is one).
bool IsDigest(std::string_view text);
