#pragma once

#include <string>

namespace engine {

// A linked GL program from vertex and fragment source. Invalid (id 0, with a log line naming
// the compile or link error) when the sources do not build. Sources have no version line: the
// platform's (ShaderPreamble) is put before them.
class ShaderProgram {
 public:
  ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool valid() const { return _id != 0; }
  unsigned id() const { return _id; }
  // Looks the location up in GL: do it once, when the program is made, and keep it.
  int Uniform(const char* name) const;
  // Lets go of the program without deleting it, for when its GL context is gone: the program
  // died with it, and deleting the same name later could hit another context's object.
  void Abandon() { _id = 0; }

 private:
  unsigned _id = 0;
};

}  // namespace engine
