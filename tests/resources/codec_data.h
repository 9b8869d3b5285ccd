#pragma once
// Inputs for the codec tests: deterministic data of the kinds the game stores.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tavolle::test {

enum class Sample { Random, Skewed, Text, Picture, Runs };

inline std::vector<std::uint8_t> sample(Sample kind, std::size_t size, unsigned seed = 1) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> data(size);
    switch (kind) {
    case Sample::Random:
        for (auto& b : data)
            b = static_cast<std::uint8_t>(rng());
        break;
    case Sample::Skewed: { // a few frequent values and a long tail, as in real files
        std::geometric_distribution<int> value(0.3);
        for (auto& b : data)
            b = static_cast<std::uint8_t>(value(rng));
        break;
    }
    case Sample::Text: { // lines of a script: repeated words with numbers between them
        static const char* words[] = {"Message ", "Wait ", "Voice ", "\xC4\xE3\xBA\xC3",
                                      "@n",       "Bg ",   "Select "};
        std::string text;
        while (text.size() < size) {
            text += words[rng() % 7];
            text += std::to_string(rng() % 200);
            text += rng() % 4 ? " " : "\r\n";
        }
        data.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
        break;
    }
    case Sample::Picture: // 32-bit pixels of a soft gradient with a little noise
        for (std::size_t i = 0; i < size; ++i) {
            const std::size_t pixel = i / 4, x = pixel % 800, y = pixel / 800;
            const unsigned channel = i % 4;
            data[i] = channel == 3
                          ? 0
                          : static_cast<std::uint8_t>((x * (channel + 1) + y) / 4 + rng() % 3);
        }
        break;
    case Sample::Runs:
        for (std::size_t i = 0; i < size;) {
            const std::size_t run = 1 + rng() % 40;
            const auto value = static_cast<std::uint8_t>(rng() % 5);
            for (std::size_t k = 0; k < run && i < size; ++k)
                data[i++] = value;
        }
        break;
    }
    return data;
}

} // namespace tavolle::test
