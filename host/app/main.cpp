/*
 * Hands control to ferno::run and exits with 0 when it returns.
 */
#include "host/app/app.h"

int main() {
  ferno::run();
}
