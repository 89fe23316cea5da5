// dfmconv <form.dfm> <form.bin>: the text form syntax to the binary form format.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "formtext.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: dfmconv <form.dfm> <form.bin>\n";
        return 2;
    }
    const std::filesystem::path input = argv[1];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input.string() << ": cannot read the file\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const auto bytes = DfmConv::ConvertFormText(text, input.string(), input.parent_path());
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << argv[2] << ": cannot write the file\n";
            return 1;
        }
    } catch (const DfmConv::TFormTextError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
