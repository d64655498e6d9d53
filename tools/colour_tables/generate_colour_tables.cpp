// Generates the driver's colour-match tables at build time:
//   colour_table_generator builtin <source.cpp>   the two built-in tables as C++ source
//   colour_table_generator files <directory>      the five outside table files
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "builtin_table_source.h"
#include "colour_model.h"
#include "table_file_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace colour_tables;

// The finest grid the format holds.
constexpr int kShippedStep = 4;

// Writes beside the target and renames, so that a failed run leaves no half file.
template <typename Write>
void WriteFile(const fs::path& path, Write&& write) {
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        write(out);
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    fs::rename(partial, path);
}

void WriteOutsideFiles(const fs::path& directory) {
    fs::create_directories(directory);
    for (const OutsideFile& file : OutsideFiles()) {
        const auto ink = [&file](int plane, int i, int j, int k) {
            return OutsideInk(file, plane, i * kShippedStep, j * kShippedStep, k * kShippedStep);
        };
        const auto compressed = Deflate(TableFileBytes(kShippedStep, file.withPlane4, ink));
        WriteFile(directory / file.name, [&](std::ofstream& out) {
            out.write(reinterpret_cast<const char*>(compressed.data()),
                      static_cast<std::streamsize>(compressed.size()));
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc == 3 ? argv[1] : "";
    try {
        if (what == "builtin") {
            WriteFile(argv[2], [](std::ofstream& out) { WriteBuiltInTableSource(out); });
        } else if (what == "files") {
            WriteOutsideFiles(argv[2]);
        } else {
            std::fprintf(stderr, "usage: %s builtin <source.cpp> | files <directory>\n", argv[0]);
            return 2;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colour_table_generator: %s\n", error.what());
        return 1;
    }
    return 0;
}
