#pragma once
// The text form syntax, converted to the binary form format:
//
//   object MainWnd: TMainWnd
//     Caption = 'Sch' + #252 + 'sse'
//     Font.Height = -11
//     BorderIcons = [biSystemMenu, biMinimize]
//     Picture.Data = {file '../resources/Hamster150.bmp'}
//     object Label1: TLabel
//       ...
//     end
//   end
//
// A binary block is a file, relative to the description's folder, taken
// byte for byte, or hexadecimal digits: { 0A0B0C }.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace DfmConv {

// The message reads "file:line: what is wrong".
class TFormTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<unsigned char> ConvertFormText(std::string_view text, const std::string& sourceName,
                                           const std::filesystem::path& folder);

}  // namespace DfmConv
