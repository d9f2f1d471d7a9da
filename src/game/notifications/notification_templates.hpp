#pragma once

#include <string>

namespace pluxo {

// The texts of one reminder. Title and body may carry "#emoji", filled with `Emoji` or dropped.
struct NotificationTemplates {
  static constexpr const char* EmojiPlaceholder = "#emoji";

  std::string Title;
  std::string Body;
  std::string Emoji;

  std::string GetText(const std::string& text, bool emoji) const;
  std::string GetTitle(bool emoji) const { return GetText(Title, emoji); }
  std::string GetBody(bool emoji) const { return GetText(Body, emoji); }
};

}  // namespace pluxo
