/* open.c
 * more
