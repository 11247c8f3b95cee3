// Process entry of zeplor-tessary.
#include <cstdio>

int main() {
  std::puts("ZEPLOR Tessary 1.2.0 (model tessary)");
  return 0;
}
