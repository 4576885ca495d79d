// util.c
