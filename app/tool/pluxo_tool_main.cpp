// pluxo-tool: developer and authoring commands.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pluxo-tool COMMAND [ARGS]\n");
    return 2;
  }
  std::fprintf(stderr, "pluxo-tool: unknown command '%s'\n", argv[1]);
  return 2;
}
