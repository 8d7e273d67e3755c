// Outside the fuzz build every target links this small main instead of libFuzzer's: it feeds each
// file named on the command line (or, with none, an empty input) to the target once. The tests use it
// to run every target on its seeds, so a target keeps building and running with the rest of the code.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    if (argc < 2) {
        static const uint8_t none = 0;
        return LLVMFuzzerTestOneInput(&none, 0);
    }
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) return 2;
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    return 0;
}
