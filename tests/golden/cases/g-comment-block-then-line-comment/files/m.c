/* a.c
 b.c */ c.c
// d.c
e.c
