/*
 * Reads a log holding one JSON value per line, in file order; a file that can't be opened gives an
 * empty list, and a malformed line throws.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hh::test {

// Every line of events.jsonl in `dataDir`, parsed.
inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& dataDir) {
    std::vector<nlohmann::json> events;
    std::ifstream in(dataDir / "events.jsonl");
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

}  // namespace hh::test
