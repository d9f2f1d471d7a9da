/*
 * Answers from the identifier in memory, else from the file, else with a new GUID. The lookup runs
 * at once on the calling thread; only the answer is deferred. A failed lookup leaves the memory
 * empty, so the next request tries again.
 */
#include "game/platform/desktop_advertising_id_backend.hpp"

#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/read_whole_file.hpp"
#include "game/platform/atomic_file_write.hpp"
#include "game/platform/guid_text.hpp"
#include "game/platform/main_thread_handover.hpp"

namespace pluxo {

namespace fs = std::filesystem;

bool DesktopAdvertisingIdBackend::RequestAdvertisingIdentifierAsync(Handler handler) {
  Answer answer = Resolve();
  // The lambda owns the handler and the answer, so it does not depend on this object still
  // existing.
  MainThreadHandover::Post([handler = std::move(handler), answer = std::move(answer)] {
    handler(answer.advertisingId, true, answer.error);
  });
  return true;
}

DesktopAdvertisingIdBackend::Answer DesktopAdvertisingIdBackend::Resolve() {
  if (!_advertisingId.empty()) return {_advertisingId, ""};
  std::error_code ec;
  const fs::file_status status = fs::status(_file, ec);
  // The type is tested before `ec` because a missing file may set `ec` too. Any other error ends
  // the request, so that an identifier that may still be there is not overwritten.
  if (status.type() != fs::file_type::not_found) {
    if (ec) return {"", "cannot look at " + _file.string() + ": " + ec.message()};
    if (!fs::is_regular_file(status)) return {"", _file.string() + " is not a regular file"};
    std::string error;
    const std::optional<std::string> text = engine::ReadWholeFile(_file, error);
    if (!text) return {"", _file.string() + " " + error};
    std::string why;
    _advertisingId = ReadStoredId(*text, why);
    if (!_advertisingId.empty()) return {_advertisingId, ""};
    engine::Log::Warning("[AdvertisingId] " + _file.string() + " holds no advertising identifier (" + why +
                         "); a new one replaces it");
  }
  const std::string made = NewRandomGuid();
  std::string error;
  if (!WriteFileAtomically(_file, nlohmann::json{{IdMember, made}}.dump(2) + "\n", error))
    return {"", "the advertising identifier could not be kept: " + error};
  // Set only after the write succeeded, so a new identifier is not handed out unless the file
  // holds it.
  _advertisingId = made;
  return {_advertisingId, ""};
}

std::string DesktopAdvertisingIdBackend::ReadStoredId(const std::string& text, std::string& why) {
  // With exceptions off, broken JSON gives a discarded value, which is_object() rejects as well.
  const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
  if (!data.is_object()) {
    why = "not a JSON object";
    return "";
  }
  const auto it = data.find(IdMember);
  if (it == data.end() || !it->is_string()) {
    why = std::string("no text \"") + IdMember + "\"";
    return "";
  }
  std::string stored = it->get<std::string>();
  if (!IsGuidText(stored)) {
    why = std::string("\"") + IdMember + "\" is not in GUID form";
    return "";
  }
  return stored;
}

}  // namespace pluxo
