# What the packages' READMEs say of the programs, made from their list so
# that a program added to it is named there too.
#
# square_readme_programs(<programs> <folder> <suffix> <start> <title_ru> <title_en>)
# sets, in the caller's scope, for a README's template (configure_file
# @ONLY), where each program's file is <folder><program><suffix>
# (bin/squarebox, squarebox.exe) and a command starts it as <start><file>
# (.\squarebox.exe in PowerShell):
#   README_TITLE_RU, README_TITLE_EN  the names ("a и b", "a and b"), then
#                                     <title_ru> or <title_en>
#   README_RULE_RU, README_RULE_EN    a rule of "=" as long, for the line
#                                     under the title
#   README_RUN_RU, README_RUN_EN      the commands that start them, "или"
#                                     or "or" between them
#   README_FILES                      the programs' files, comma-separated
#   README_FILE_WORDS                 the same, space-separated, as a
#                                     command's words
function(square_readme_programs programs folder suffix start title_ru title_en)
  list(TRANSFORM programs PREPEND "${folder}" OUTPUT_VARIABLE files)
  list(TRANSFORM files APPEND "${suffix}")
  list(TRANSFORM files PREPEND "${start}" OUTPUT_VARIABLE commands)
  _square_readme_names(names_ru "${programs}" "и")
  _square_readme_names(names_en "${programs}" "and")
  set(README_TITLE_RU "${names_ru} ${title_ru}" PARENT_SCOPE)
  _square_readme_rule(rule "${names_ru} ${title_ru}")
  set(README_RULE_RU "${rule}" PARENT_SCOPE)
  set(README_TITLE_EN "${names_en} ${title_en}" PARENT_SCOPE)
  _square_readme_rule(rule "${names_en} ${title_en}")
  set(README_RULE_EN "${rule}" PARENT_SCOPE)
  list(JOIN commands "        или        " run)
  set(README_RUN_RU "${run}" PARENT_SCOPE)
  list(JOIN commands "        or        " run)
  set(README_RUN_EN "${run}" PARENT_SCOPE)
  list(JOIN files ", " listed)
  set(README_FILES "${listed}" PARENT_SCOPE)
  list(JOIN files " " words)
  set(README_FILE_WORDS "${words}" PARENT_SCOPE)
endfunction()

# "a", "a <and> b", "a, b <and> c".
function(_square_readme_names out names and)
  list(POP_BACK names last)
  if(names)
    list(JOIN names ", " text)
    set(text "${text} ${and} ${last}")
  else()
    set(text "${last}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A rule of "=" as long as the title.  CMake counts bytes: a character of
# the titles is ASCII or a two-byte Cyrillic letter.
function(_square_readme_rule out title)
  string(LENGTH "${title}" bytes)
  string(REGEX MATCHALL "[^ -~]" wide "${title}")
  list(LENGTH wide wide_bytes)
  math(EXPR characters "${bytes} - ${wide_bytes} / 2")
  string(REPEAT "=" ${characters} rule)
  set(${out} "${rule}" PARENT_SCOPE)
endfunction()
