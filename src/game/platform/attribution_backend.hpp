#pragma once

#include <string>

namespace pluxo {

// The attribution SDK: started with its key, connected at start and on every resume.
class AttributionBackend {
 public:
  virtual ~AttributionBackend() = default;
  virtual void Start(const std::string& key) = 0;
  virtual bool IsStarted() const = 0;
  virtual void Connect() = 0;
};

}  // namespace pluxo
