# A manual page as plain text with CR LF line ends, for the Windows ZIP:
#   cmake -DGROFF=... -DPAGE=x.1 -DTEXT=x.txt -P textPage.cmake
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${PAGE}
  OUTPUT_VARIABLE text RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "groff failed on ${PAGE}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
