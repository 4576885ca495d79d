/* bc.c */ int x = 0; // c
int y = 1;
EXPORT int z;
