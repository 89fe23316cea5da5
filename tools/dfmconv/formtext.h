#pragma once
// The text form syntax, converted to the binary form format:
//
//   object Form1: TForm1
//     Caption = 'Gr' + #252 + #223 + 'e'
//     Font.Height = -11
//     BorderIcons = [biSystemMenu, biMinimize]
//     object Image1: TImage
//       Picture.Data = {file '../pictures/Logo.bmp'}
//     end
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
