/*
 * Passes the arguments after the program name to Program::run.
 */
#include "app/Program.hpp"

int main(int argc, char** argv) {
    return lf::Program::run({argv + 1, argv + argc});
}
