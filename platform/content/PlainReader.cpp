/*
 * Counts and reports bad values under one file name, and turns each request for an asset or object
 * reference into such an error.
 */
#include "platform/content/PlainReader.h"

#include "platform/content/Content.h"

namespace hh {

void PlainReader::Error(const std::string& path, std::string_view message) {
    ++errors;
    Content::ReportError(file, path, message);
}

std::shared_ptr<const Asset> PlainReader::LoadAsset(std::type_index, const std::string&,
                                                    const std::string& path) {
    Error(path, "expected a plain value (this file cannot refer to assets)");
    return nullptr;
}

// The assign callback is dropped without being called, so the field keeps its value.
void PlainReader::Reference(const std::string& path, const std::string&,
                            std::function<std::string(GameObject&, Component*)>) {
    Error(path, "expected a plain value (this file cannot refer to objects)");
}

}  // namespace hh
