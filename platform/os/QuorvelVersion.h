#pragma once
// The version and the maker's addresses, written once for the program, its libraries and companions.

#define QUORVEL_VERSION_MAJOR 1
#define QUORVEL_VERSION_MINOR 60
#define QUORVEL_VERSION_PATCH 0
#define QUORVEL_VERSION_TEXT "1.60.0"
#define QUORVEL_PRODUCT_NAME "Quorvel"
#define QUORVEL_WEB_ADDRESS "https://www.quorvel.example/"
#define QUORVEL_SUPPORT_ADDRESS "support@quorvel.example"
