#pragma once
// The version and the maker's addresses, written once for the program, its libraries and companions.

#define QUORVEL_VERSION_MAJOR 1
#define QUORVEL_VERSION_MINOR 60
#define QUORVEL_VERSION_PATCH 0
#define QUORVEL_VERSION_TEXT "1.60.0"
#define QUORVEL_PRODUCT_NAME "Quorvel"
#define QUORVEL_WEB_ADDRESS "https://www.quorvel.example/"
#define QUORVEL_SUPPORT_ADDRESS "support@quorvel.example"

// The about box's mailing list, and what the support report's fields hold until the user's own mail settings
// are known: a sender and a server under the maker's domain, so that no report goes to a stranger.
#define QUORVEL_MAILING_LIST_ADDRESS "list@quorvel.example"
#define QUORVEL_SUPPORT_PLACEHOLDER_SENDER "your.name@quorvel.example"
#define QUORVEL_SUPPORT_PLACEHOLDER_SERVER "smtp.quorvel.example"
