# fenk's hook for PowerShell: defines dir and its alias d.
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.

# The built-in alias dir would hide the function; it is gone already when the
# hook is evaluated a second time.
Remove-Alias -Name dir -Force -ErrorAction Ignore

function dir {
    # Joined, so that a line feed inside a path does not make it a list.
    $dir = (fenk @args) -join "`n"
    if ($LASTEXITCODE -eq 2) {
        if ($dir) { notepad $dir } else { notepad }
        return
    }
    # An empty output is no path: pushd alone stays where it is. -LiteralPath
    # takes "[" and "*" in a path as they are.
    if ($dir) { pushd -LiteralPath $dir } else { pushd }
}

Set-Alias -Name d -Value dir
# Set-Alias -Name d. -Value 'dir .'
# Set-Alias -Name d.. -Value 'dir ..'
