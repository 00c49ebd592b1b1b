// A test-only handler that the private desktop set-up registers for a private URI scheme and
// a private document type: it writes what it received (argv[2]) to argv[1], under another name
// first so that the test never reads it half-written.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::string partial = std::string(argv[1]) + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        return 3;
    }
    const std::string received = argv[2];
    const bool written = std::fwrite(received.data(), 1, received.size(), file) == received.size();
    if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), argv[1]) != 0) {
        return 4;
    }
    return 0;
}
