// tinygltf's code for the browser build. The desktop links Debian's libtinygltf; here the
// same header is built into the game. Pictures inside a model are read by the stb_image the
// screen pictures use (platform/ui/picture.cpp, PNG only); the glTF writer, which the game
// never calls, takes its stb_image_write from the screenshot writer (app/desktop/png.cpp).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
