// Placeholder until the table compiler lands: writes an empty table image.
#include <fstream>
#include <string>
int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i) if (std::string(argv[i]) == "--out") out = argv[i + 1];
  std::ofstream(out, std::ios::binary);
  return 0;
}
