#pragma once

#include <string>

#include "platform/core/FieldCodec.h"

namespace hh {

// Reads values of a file that holds neither references nor assets (models, project settings);
// each bad value is one error line naming the file and the JSON path.
class PlainReader : public FieldReader {
public:
    explicit PlainReader(std::string file) : file(std::move(file)) {}

    void Error(const std::string& path, std::string_view message) override;
    std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& contentPath,
                                           const std::string& path) override;
    void Reference(const std::string& path, const std::string& text,
                   std::function<std::string(GameObject&, Component*)> assign) override;

    int ErrorCount() const { return errors; }

private:
    std::string file;
    int errors = 0;
};

}  // namespace hh
