/*
 * Fills the emoji placeholder in a reminder text with one left-to-right scan that copies the
 * pieces between matches.
 */
#include "game/notifications/notification_templates.hpp"

#include <string_view>

namespace pluxo {

std::string NotificationTemplates::GetText(const std::string& text, bool emoji) const {
  const std::string_view placeholder = EmojiPlaceholder;
  const std::string& replacement = emoji ? Emoji : std::string();
  std::string result;
  result.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, from)) {
    result.append(text, from, at - from);
    result += replacement;
    // Going on behind the placeholder in `text` means the inserted emoji is not itself searched
    // again.
    from = at + placeholder.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}

}  // namespace pluxo
