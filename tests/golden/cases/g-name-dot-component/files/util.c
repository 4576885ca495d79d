/* A leading . component cut at its dot leaves nothing, hence the guard _H. */
EXPORT int x;
