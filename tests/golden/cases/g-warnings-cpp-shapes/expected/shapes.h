#ifndef SHAPES_H
#define SHAPES_H


extern auto twice ;

extern auto f(int) -> long;

 const int Options::kMax = 5;

extern std::string name;

extern LZO_PUBLIC(int);

extern int cooperator = f(1);;

 struct hooks { int n; } (*hook)(int);

 struct s { int a; } __lzo_may_alias;

#endif
