@echo off
rem Starts the listings site on this desktop with your XMLTV listings, for Ruutix.
rem The XMLTV source (the path of an .xml or .xml.gz file, or the http(s)
rem address of a guide feed) is this file's argument, or else the first line
rem of your own file %APPDATA%\Ruutix\xmltv-source.txt; a channel map of your
rem own, %APPDATA%\Ruutix\channel-map.tsv, replaces the one beside this file.
rem No zip holds either, so an upgrade keeps them. The site listens on
rem 127.0.0.1:18080 and runs until you log off; pythonw runs it without a
rem window.
rem   listings-site.cmd --stop   stops the running site (through the secret it
rem                              keeps in listings-site.stop beside this file).
rem Errors and notes go to listings-site.log beside this file.
setlocal
set HERE=%~dp0
if /i "%~1"=="--stop" goto stop
set MINE=%APPDATA%\Ruutix
set XMLTV=%~1
if not defined XMLTV if exist "%MINE%\xmltv-source.txt" set /p XMLTV=<"%MINE%\xmltv-source.txt"
if not defined XMLTV (
  echo No XMLTV source: write it on the first line of %MINE%\xmltv-source.txt,
  echo or give it after the name of this file.
  pause
  exit /b 1
)
set MAP=%HERE%channel-map.tsv
if exist "%MINE%\channel-map.tsv" set MAP=%MINE%\channel-map.tsv
where pythonw >nul 2>nul
if errorlevel 1 (
  echo pythonw was not found: install Python from python.org and tick "Add python.exe to PATH".
  pause
  exit /b 1
)
start "" pythonw "%HERE%listings_site.py" --xmltv "%XMLTV%" --port 18080 --lifetime 0 --channel-map "%MAP%"
endlocal
exit /b 0

:stop
python "%HERE%listings_site.py" --stop
exit /b %errorlevel%
