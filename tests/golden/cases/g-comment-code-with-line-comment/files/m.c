// main module
int debug = 0; // off

// not copied
