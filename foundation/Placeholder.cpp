// Keeps the foundation libraries linkable while their parts are added.
