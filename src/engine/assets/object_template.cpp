/*
 * Holds a template as either JSON data or a builder function, with its name taken from the path's
 * last part.
 */
#include "engine/assets/object_template.hpp"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
std::string LastPart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// _name is cut from _path, not from the moved-from parameter, so _path must stay declared before
// it.
ObjectTemplate::ObjectTemplate(std::string path, nlohmann::json data)
    : _path(std::move(path)), _name(LastPart(_path)), _data(std::make_shared<const nlohmann::json>(std::move(data))) {}

ObjectTemplate::ObjectTemplate(std::string path, Builder builder)
    : _path(std::move(path)), _name(LastPart(_path)), _builder(std::move(builder)) {}

const nlohmann::json& ObjectTemplate::data() const {
  static const nlohmann::json none;
  return _data ? *_data : none;
}

}  // namespace engine
