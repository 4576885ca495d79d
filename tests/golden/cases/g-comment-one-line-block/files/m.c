/* util.c */
int x;
