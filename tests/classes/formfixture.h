#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "testclasses.h"

// The text converted to the binary format.
std::vector<unsigned char> Binary(std::string_view text);
// A new form read from bytes; the reader's exception passes through.
std::unique_ptr<TTestForm> ReadForm(const std::vector<unsigned char>& bytes);
